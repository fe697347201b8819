/*
 * Simulates a connection device over TCP for tests. Each accepted connection carries one request:
 * handleRequest checks the frame and key, logs it, applies any pending fault and dispatches it
 * under Mutex. The reply goes back at once, delayed, or one byte at a time, and then the socket
 * closes. Bus commands act on the configured SimBusDevice memories, and the bus messages they
 * cause are delivered to registered listeners one at a time, each on its own outgoing connection.
 * SimServer owns the sockets on the simulator's own thread; public methods lock Mutex for shared
 * state and reach the sockets through onThread.
 */
#include "ConnectionDeviceSim.h"

#include "BusTraffic.h"
#include "link/frames/LinkHandshake.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutexLocker>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using Bytes = ConnectionDeviceSim::Bytes;

constexpr quint8 Accepted = 0x00;
constexpr quint8 CommandError = 0xFD;
constexpr quint8 KeyRejected = 0xFC;
constexpr quint8 PortLocked = 0xFE;
// From the tenth wrong key in a row, dispatch answers PortLocked to every request, since that test
// comes before the key comparison that would reset the count.
constexpr int LockAfterWrongKeys = 10;

// Prepends the two bytes that handleRequest requires at the start of a request, so replies carry
// the same header.
Bytes framed(Bytes data) {
    data.insert(data.begin(), {0x31, 0x87});
    return data;
}

// A listener message: To, From, then the command and its data.
Bytes busMessage(const std::array<quint8, 3>& to, const std::array<quint8, 3>& from, const Bytes& command) {
    Bytes message(6 + command.size());
    std::copy(to.begin(), to.end(), message.begin());
    std::copy(from.begin(), from.end(), message.begin() + 3);
    std::copy(command.begin(), command.end(), message.begin() + 6);
    return message;
}

// Address plus count may equal the size, so a zero-byte read at the very end is allowed; both
// values come from fields of at most 16 bits, so the sum cannot overflow.
bool inRange(const Bytes& memory, size_t address, size_t count) {
    return address + count <= memory.size();
}

// A socket bound to `address` whose port the system chooses at connect, as a
// client's is: a port chosen at bind makes the system search every port for
// one that no connection of the same address holds, and each forwarded
// message leaves one closing for a minute, so the search grows with every
// message sent. Null when the system cannot make one.
qintptr socketWithoutPort(const QHostAddress& address) {
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof *in;
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::copy(std::begin(bytes.c), std::end(bytes.c), in6->sin6_addr.s6_addr);
        length = sizeof *in6;
    } else {
        return -1;
    }
    // With the option set, binding with the zeroed port leaves the port to be chosen at connect;
    // if any step fails, the descriptor is closed and -1 returned.
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    if (fd >= 0 && ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on) == 0 &&
        ::bind(fd, reinterpret_cast<const sockaddr*>(&storage), length) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Runs f at once when already on the thread, which avoids a blocking queued call to the caller's
// own thread. Otherwise it blocks until f has run there, so f may capture the caller's locals by
// reference.
template <typename F> void onThread(QObject* context, QThread& thread, F&& f) {
    if (QThread::currentThread() == &thread)
        f();
    else
        QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::BlockingQueuedConnection);
}
} // namespace

// The sockets of the simulator; lives on the simulator's thread.
class SimServer : public QObject {
public:
    explicit SimServer(ConnectionDeviceSim& sim)
        : Sim(sim) {}

    // Returns true if already listening, so a repeated call only reopens a closed port; a failure
    // is stored in Error under the mutex for errorString.
    bool listen() {
        if (Server.isListening())
            return true;
        if (Server.listen(Sim.Cfg.listenAddress, Sim.Cfg.port))
            return true;
        const QMutexLocker lock(&Sim.Mutex);
        Sim.Error = Server.errorString();
        return false;
    }
    void close() { Server.close(); }

    // Must run on the simulator's thread. Each signal drains every pending connection, since
    // several may arrive before it is handled.
    void init() {
        QObject::connect(&Server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = Server.nextPendingConnection())
                serve(socket);
        });
    }

    void forward(const std::vector<std::pair<QHostAddress, Bytes>>& messages) {
        Pending.insert(Pending.end(), messages.begin(), messages.end());
        pump();
    }

private:
    void serve(QTcpSocket* socket) {
        {
            const QMutexLocker lock(&Sim.Mutex);
            ++Sim.Connections;
        }
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Only the first chunk of data on a connection is taken as the request; anything later
            // is read and dropped.
            if (socket->property("answered").toBool()) {
                socket->readAll();
                return;
            }
            socket->setProperty("answered", true);
            const QByteArray data = socket->readAll();
            std::vector<std::pair<QHostAddress, Bytes>> out;
            ConnectionDeviceSim::Outcome outcome;
            {
                const QMutexLocker lock(&Sim.Mutex);
                // handleRequest changes the simulator's state, so it runs under the mutex; the
                // socket writes happen after the mutex is released.
                outcome = Sim.handleRequest(Bytes(data.begin(), data.end()), socket->peerAddress(), out);
            }
            // Trickling wins over a delay when both faults apply. A silent outcome writes nothing
            // and leaves the connection open for the client to close.
            if (!outcome.silent && outcome.trickleMs > 0) {
                trickle(socket, outcome.reply, outcome.trickleMs);
            } else if (!outcome.silent) {
                auto reply = [socket, bytes = outcome.reply] {
                    socket->write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
                    socket->disconnectFromHost();
                };
                if (outcome.delayMs > 0)
                    QTimer::singleShot(outcome.delayMs, socket, reply);
                else
                    reply();
            }
            // Listener messages are forwarded even when the reply is withheld.
            forward(out);
        });
    }

    // Writes the reply one byte per tick, then closes.
    void trickle(QTcpSocket* socket, const Bytes& reply, int intervalMs) {
        // The timer is a child of the socket and dies with it. The counter is shared, so every run
        // of the copied lambda advances the same position: a three-byte reply at 50 ms sends bytes
        // at 50, 100 and 150 ms and closes at 200.
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<size_t>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, reply, sent] {
            if (*sent < reply.size()) {
                socket->write(reinterpret_cast<const char*>(&reply[(*sent)++]), 1);
                return;
            }
            timer->stop();
            socket->disconnectFromHost();
        });
        timer->start(intervalMs);
    }

    // Delivers the listener messages one at a time, in order, each on its own
    // connection from the simulator's address.
    void pump() {
        // Busy keeps one delivery open at a time, so listeners receive messages in the order they
        // were queued.
        if (Busy || Pending.empty())
            return;
        Busy = true;
        // Named copies, not a structured binding: lambdas below capture them.
        const QHostAddress address = Pending.front().first;
        const Bytes message = Pending.front().second;
        Pending.pop_front();
        auto* socket = new QTcpSocket(this);
        socket->setProxy(QNetworkProxy::NoProxy); // a device on the bus knows no proxy
        auto* guard = new QTimer(socket);
        guard->setSingleShot(true);
        // If the port-less socket cannot be made or adopted, its descriptor is closed and Qt binds
        // to the listen address itself, with a port chosen at bind.
        const qintptr bound = socketWithoutPort(Sim.Cfg.listenAddress);
        if (bound < 0 || !socket->setSocketDescriptor(bound, QAbstractSocket::BoundState)) {
            if (bound >= 0)
                ::close(int(bound));
            socket->bind(Sim.Cfg.listenAddress);
        }
        // Disconnect, an error and the guard can each call this, and the done property lets only
        // the first count. A delivered message is logged in Forwarded, and the next one is started
        // from the event loop after this socket's handlers have returned.
        auto done = [this, socket, message](bool delivered) {
            if (socket->property("done").toBool())
                return;
            socket->setProperty("done", true);
            if (delivered) {
                const QMutexLocker lock(&Sim.Mutex);
                Sim.Forwarded.push_back(message);
            }
            socket->abort();
            socket->deleteLater();
            Busy = false;
            QTimer::singleShot(0, this, [this] { pump(); });
        };
        // disconnectFromHost closes once the written bytes have gone out, which leads to
        // disconnected and a successful done.
        QObject::connect(socket, &QTcpSocket::connected, socket, [socket, message] {
            socket->write(reinterpret_cast<const char*>(message.data()), qint64(message.size()));
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [done] { done(true); });
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                         [done, socket](QAbstractSocket::SocketError e) {
                             // The listener may close first, once it has the message.
                             done(e == QAbstractSocket::RemoteHostClosedError && socket->bytesToWrite() == 0);
                         });
        // The guard gives each delivery three seconds; a listener that has not finished by then
        // counts as not delivered, and the queue moves on.
        QObject::connect(guard, &QTimer::timeout, socket, [done] { done(false); });
        guard->start(3000);
        socket->connectToHost(address, Sim.Cfg.listenerPort);
    }

    ConnectionDeviceSim& Sim;
    QTcpServer Server{this};
    // Messages still to deliver, each with its listener's address, in arrival order.
    std::deque<std::pair<QHostAddress, Bytes>> Pending;
    bool Busy = false;
};

// The server is made on the calling thread and moved to Thread before the thread starts; init then
// runs there, so its connection lives on that thread.
ConnectionDeviceSim::ConnectionDeviceSim(const Config& config)
    : Cfg(config) {
    Thread.setObjectName(QStringLiteral("ConnectionDeviceSim"));
    Server = new SimServer(*this);
    Server->moveToThread(&Thread);
    Thread.start();
    onThread(Server, Thread, [this] { Server->init(); });
}

// Deletes the server, with the listening socket and the sockets it owns, on its own thread before
// that thread is stopped.
ConnectionDeviceSim::~ConnectionDeviceSim() {
    onThread(Server, Thread, [this] { delete Server; });
    Thread.quit();
    Thread.wait();
}

// listen() runs on the simulator's thread; when it returns false, errorString tells why.
bool ConnectionDeviceSim::start() {
    bool ok = false;
    onThread(Server, Thread, [&] { ok = Server->listen(); });
    return ok;
}

QString ConnectionDeviceSim::errorString() const {
    const QMutexLocker lock(&Mutex);
    return Error;
}

// A count of zero clears the fault, and a negative count keeps it until replaced, because
// consumeFault only counts down from above zero. RefusedConnections closes the listening socket;
// any other fault listens again.
void ConnectionDeviceSim::setFault(Fault fault, int times) {
    {
        const QMutexLocker lock(&Mutex);
        CurrentFault = times == 0 ? Fault::None : fault;
        FaultTimes = times;
    }
    onThread(Server, Thread, [&] {
        if (fault == Fault::RefusedConnections)
            Server->close();
        else
            Server->listen();
    });
}

// Each queued reply replaces, in order, the reply of one later request that is not silent. That
// request is still dispatched, so its effects on state happen.
void ConnectionDeviceSim::queueReplies(const std::vector<Bytes>& replies) {
    const QMutexLocker lock(&Mutex);
    QueuedReplies.insert(QueuedReplies.end(), replies.begin(), replies.end());
}

void ConnectionDeviceSim::injectBusMessage(const Bytes& message) {
    injectBusMessages({message});
}

// Recipients are computed under the mutex, and injected messages go to every listener, jobs and
// monitors alike.
void ConnectionDeviceSim::injectBusMessages(const std::vector<Bytes>& messages) {
    std::vector<std::pair<QHostAddress, Bytes>> out;
    {
        const QMutexLocker lock(&Mutex);
        for (const Bytes& message : messages)
            toListeners(message, false, out);
    }
    // The blocking call returns once the messages are queued on the server, not once they are
    // delivered; waitForForwarded waits for delivery.
    onThread(Server, Thread, [&] { Server->forward(out); });
}

std::vector<ConnectionDeviceSim::Request> ConnectionDeviceSim::requests() const {
    const QMutexLocker lock(&Mutex);
    return Requests;
}

int ConnectionDeviceSim::connectionCount() const {
    const QMutexLocker lock(&Mutex);
    return Connections;
}

std::vector<Bytes> ConnectionDeviceSim::forwarded() const {
    const QMutexLocker lock(&Mutex);
    return Forwarded;
}

// Polls every 5 ms and returns false once the deadline passes with fewer messages delivered.
bool ConnectionDeviceSim::waitForForwarded(size_t count, int milliseconds) const {
    const QDeadlineTimer deadline(milliseconds);
    while (forwarded().size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

SimBusDevice ConnectionDeviceSim::device(int index) const {
    const QMutexLocker lock(&Mutex);
    return Cfg.devices.at(size_t(index));
}

int ConnectionDeviceSim::deviceCount() const {
    const QMutexLocker lock(&Mutex);
    return int(Cfg.devices.size());
}

void ConnectionDeviceSim::setDevice(int index, const SimBusDevice& device) {
    const QMutexLocker lock(&Mutex);
    Cfg.devices.at(size_t(index)) = device;
}

Bytes ConnectionDeviceSim::ownMemory() const {
    const QMutexLocker lock(&Mutex);
    return Cfg.ownMemory;
}

std::vector<quint8> ConnectionDeviceSim::listeners() const {
    const QMutexLocker lock(&Mutex);
    std::vector<quint8> ids;
    for (const Listener& l : Listeners)
        ids.push_back(l.id);
    return ids;
}

// Listeners, faults, queued replies, device state and the wrong-key count are left as they are.
void ConnectionDeviceSim::clearLog() {
    const QMutexLocker lock(&Mutex);
    Requests.clear();
    Forwarded.clear();
    Connections = 0;
}

// Called with Mutex held. After setFault(Silent, 2), the first two calls for Silent return true
// and the third returns false.
bool ConnectionDeviceSim::consumeFault(Fault fault) {
    if (CurrentFault != fault)
        return false;
    if (FaultTimes > 0 && --FaultTimes == 0)
        CurrentFault = Fault::None;
    return true;
}

void ConnectionDeviceSim::toListeners(const Bytes& message, bool monitorsOnly,
                                      std::vector<std::pair<QHostAddress, Bytes>>& out) const {
    // A computer gets each message once, however many of its listeners are
    // registered (a monitor and a job, say): it shares them out itself.
    const size_t first = out.size();
    for (const Listener& l : Listeners) {
        if (monitorsOnly && !l.monitor)
            continue;
        // Only entries added in this call are checked, so an address already in out from an
        // earlier call still gets this message; monitorsOnly skips listeners registered as jobs.
        if (std::none_of(out.begin() + long(first), out.end(),
                         [&](const auto& o) { return o.first == l.address; }))
            out.emplace_back(l.address, message);
    }
}

// A request is 0x31 0x87, a four-byte big-endian key and at least one command byte; key bytes 00
// 00 01 02 give 258. Every well-formed frame is logged before any fault applies.
ConnectionDeviceSim::Outcome
ConnectionDeviceSim::handleRequest(const Bytes& frame, const QHostAddress& peer,
                                   std::vector<std::pair<QHostAddress, Bytes>>& out) {
    if (frame.size() < 7 || frame[0] != 0x31 || frame[1] != 0x87)
        return {{}, true, 0}; // not a request: closed without a word
    const quint32 key = quint32(frame[2]) << 24 | quint32(frame[3]) << 16 | quint32(frame[4]) << 8 | frame[5];
    const Bytes command(frame.begin() + 6, frame.end());
    Requests.push_back({frame, key, command});

    if (consumeFault(Fault::Silent))
        return {{}, true, 0};
    // Slow and trickled replies are each consumed once per request, whether or not the other also
    // applies.
    const int delay = consumeFault(Fault::SlowReplies) ? Cfg.slowReplyMs : 0;
    const int trickle = consumeFault(Fault::TrickledReplies) ? Cfg.trickleMs : 0;
    Outcome outcome{dispatch(key, command, peer, out), false, delay, trickle};
    if (!QueuedReplies.empty()) {
        outcome.reply = QueuedReplies.front();
        QueuedReplies.pop_front();
    }
    return outcome;
}

// The checks run in a fixed order: the WrongKey fault, the lock, the key itself, then the
// CommandErrors fault. A forced key rejection therefore does not count towards the lock.
Bytes ConnectionDeviceSim::dispatch(quint32 key, const Bytes& command, const QHostAddress& peer,
                                    std::vector<std::pair<QHostAddress, Bytes>>& out) {
    if (consumeFault(Fault::WrongKey))
        return {KeyRejected};
    if (consumeFault(Fault::PortLocked) || WrongKeys >= LockAfterWrongKeys)
        return {PortLocked};
    if (key != Cfg.accessKey) {
        ++WrongKeys;
        return {KeyRejected};
    }
    // A right key resets the run of wrong keys.
    WrongKeys = 0;
    if (consumeFault(Fault::CommandErrors))
        return {CommandError};

    const Bytes args(command.begin() + 1, command.end());
    switch (command[0]) {
    // Args 00 10 00 04 read four bytes from 0x0010, and the reply is 0x80, the four args and the
    // data, framed. count + 7 is the length of that framed reply (two header bytes, five bytes and
    // the data), which is kept within 255.
    case 0x00: { // read own memory: address (2), count (2)
        if (args.size() != 4)
            return {CommandError};
        const size_t address = size_t(args[0]) << 8 | args[1];
        const size_t count = size_t(args[2]) << 8 | args[3];
        if (!inRange(Cfg.ownMemory, address, count) || count + 7 > 255)
            return {CommandError};
        Bytes data{0x80, args[0], args[1], args[2], args[3]};
        data.insert(data.end(), Cfg.ownMemory.begin() + long(address),
                    Cfg.ownMemory.begin() + long(address + count));
        return framed(data);
    }
    case 0x01: { // write own memory: address (2), count (2), data
        if (args.size() < 4)
            return {CommandError};
        const size_t address = size_t(args[0]) << 8 | args[1];
        const size_t count = size_t(args[2]) << 8 | args[3];
        // The data after the four args must be exactly count bytes long.
        if (args.size() != 4 + count || !inRange(Cfg.ownMemory, address, count))
            return {CommandError};
        std::copy(args.begin() + 4, args.end(), Cfg.ownMemory.begin() + long(address));
        return {Accepted};
    }
    // The four-iterator std::equal also requires the argument to be as long as IdentifyArgument.
    case LinkHandshake::IdentifyCommand:
        if (!std::equal(args.begin(), args.end(), LinkHandshake::IdentifyArgument.begin(),
                        LinkHandshake::IdentifyArgument.end()))
            return {CommandError};
        return framed(Bytes(LinkHandshake::IdentifyAnswer.begin(), LinkHandshake::IdentifyAnswer.end()));
    case 0x03:
        return {Accepted};
    case 0x0A:
        return handleBus(command, out);
    case 0x0C: { // set the bus address of the device with this ID
        if (args.size() != 9)
            return {CommandError};
        bool found = false;
        for (SimBusDevice& d : Cfg.devices) {
            // Every device whose memory begins with the six ID bytes takes the address, so two
            // devices sharing one ID both move.
            if (std::equal(args.begin(), args.begin() + 6, d.eeprom.begin())) {
                d.setAddress({args[6], args[7], args[8]});
                found = true;
            }
        }
        // An unknown ID is adopted only when configured. A device already at the target address
        // takes the ID in its first six bytes and is grown with 0xFF to AdoptedDeviceSize if
        // smaller; otherwise a new device is added.
        if (!found && Cfg.adoptUnknownIds) {
            std::array<quint8, 6> id{};
            std::copy(args.begin(), args.begin() + 6, id.begin());
            const std::array<quint8, 3> address{args[6], args[7], args[8]};
            // The simulator's own device at that address is the one installed
            // there: it takes the ID, so that one device answers, not two.
            const auto there = std::find_if(Cfg.devices.begin(), Cfg.devices.end(),
                                            [&](const SimBusDevice& d) { return d.address() == address; });
            if (there == Cfg.devices.end()) {
                Cfg.devices.push_back(SimBusDevice(id, address, AdoptedDeviceSize));
            } else {
                std::copy(id.begin(), id.end(), there->eeprom.begin());
                if (there->eeprom.size() < size_t(AdoptedDeviceSize))
                    there->eeprom.resize(size_t(AdoptedDeviceSize), 0xFF);
            }
        }
        return {Accepted};
    }
    case 0x28: { // register a listener: 00 a job, 01 a monitor
        if (args.size() != 1)
            return {CommandError};
        const quint8 id = NextListener;
        // Listener IDs wrap from 255 to 1, skipping 0.
        NextListener = NextListener == 255 ? 1 : NextListener + 1;
        // The listener's address is the requesting peer; argument 01 makes a monitor, and any
        // other byte makes a job.
        Listeners.push_back({id, peer, args[0] == 0x01});
        return framed({0xA8, id});
    }
    case 0x2A: // unregister
        if (args.size() != 1)
            return {CommandError};
        // Removes every listener with that ID and answers Accepted even when none matched.
        std::erase_if(Listeners, [&](const Listener& l) { return l.id == args[0]; });
        return {Accepted};
    case 0x2C: { // alive check
        if (args.size() != 1)
            return {CommandError};
        const bool alive = std::any_of(Listeners.begin(), Listeners.end(),
                                       [&](const Listener& l) { return l.id == args[0]; });
        // An unknown ID gets a framed 00; a known one gets the short or long answer that Cfg.alive
        // chooses.
        if (!alive)
            return framed({0x00});
        return Cfg.alive == AliveAnswer::Short ? framed({0x01}) : framed({0xAC, 0x01});
    }
    default:
        return {CommandError};
    }
}

// A request such as 0A 01 01 02 02 20 07 is valid because its length byte, 2, matches the two
// bytes after it. Monitors see the command first, as a message to the target from 0.0.0. Then each
// device at the target handles it (every device for 0.0.0), and each answer goes to all listeners
// as a message to 0.0.0 from that device.
Bytes ConnectionDeviceSim::handleBus(const Bytes& command, std::vector<std::pair<QHostAddress, Bytes>>& out) {
    // 0A, group, subgroup, device, length, device command, arguments
    if (command.size() < 6 || command.size() != size_t(5 + command[4]))
        return {CommandError};
    const std::array<quint8, 3> target{command[1], command[2], command[3]};
    const Bytes deviceCmd(command.begin() + 5, command.end());

    toListeners(busMessage(target, {0, 0, 0}, deviceCmd), true, out);

    const bool toAll = target == std::array<quint8, 3>{0, 0, 0};
    for (SimBusDevice& d : Cfg.devices) {
        if (!toAll && d.address() != target)
            continue;
        bool answered = false;
        Bytes answer = deviceCommand(d, deviceCmd, answered);
        // Only a device addressed on its own falls back to the general answer from
        // BusTraffic::answerOf.
        if (!answered && !toAll)
            answered = BusTraffic::answerOf(deviceCmd, answer);
        if (!answered)
            continue;
        toListeners(busMessage({0, 0, 0}, d.address(), answer), false, out);
    }
    return {Accepted};
}

// Every command is recorded on the device first, even when the device is silent. Reads answer with
// the code plus 0x80, the echoed arguments and the data; writes, 04 and other codes give no answer
// here.
Bytes ConnectionDeviceSim::deviceCommand(SimBusDevice& device, const Bytes& command, bool& answered) {
    device.received.push_back(command);
    answered = false;
    if (device.silent)
        return {};
    const Bytes args(command.begin() + 1, command.end());
    Bytes answer;
    switch (command[0]) {
    case 0x00: // read, 8-bit address
    case 0x02: // read, 16-bit address
    {
        const size_t addressBytes = command[0] == 0x00 ? 1 : 2;
        if (args.size() != addressBytes + 1)
            return {};
        const size_t address = addressBytes == 1 ? args[0] : size_t(args[0]) << 8 | args[1];
        const size_t count = args[addressBytes];
        // For 02 00 10 03 the answer is A2 00 10 03 followed by three bytes from 0x0010.
        // args.size() + count + 7 is the length of the listener message, six address bytes plus
        // that answer, and must stay within 255.
        if (!inRange(device.eeprom, address, count) || args.size() + count + 7 > 255)
            return {};
        answer = Bytes{quint8(command[0] + 0x80)};
        answer.insert(answer.end(), args.begin(), args.end());
        answer.insert(answer.end(), device.eeprom.begin() + long(address),
                      device.eeprom.begin() + long(address + count));
        // These faults act only once a valid answer exists: a lost read-back drops it, and a
        // corrupt one flips its last data byte, which needs a count above zero.
        if (consumeFault(Fault::LostReadBack))
            return {};
        if (consumeFault(Fault::CorruptReadBack) && count > 0)
            answer.back() ^= 0xFF;
        answered = true;
        return answer;
    }
    case 0x01: // write, 8-bit address
    case 0x03: // write, 16-bit address
    {
        const size_t addressBytes = command[0] == 0x01 ? 1 : 2;
        if (args.size() < addressBytes + 1)
            return {};
        const size_t address = addressBytes == 1 ? args[0] : size_t(args[0]) << 8 | args[1];
        const size_t count = args[addressBytes];
        if (args.size() != addressBytes + 1 + count || !inRange(device.eeprom, address, count))
            return {};
        for (size_t i = 0; i < count; ++i) {
            // Bytes that takesWrite refuses keep their old value, while the rest of the write
            // still lands.
            if (device.takesWrite(int(address + i)))
                device.eeprom[address + i] = args[addressBytes + 1 + i];
        }
        return {};
    }
    case 0x04:
        ++device.finishCount;
        return {};
    default:
        return {};
    }
}
