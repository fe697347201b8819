#include "link/session/ListenerHub.h"

#include "common/UniqueFd.h"
#include "link/frames/LinkFrames.h"
#include "link/session/ListenerMailbox.h"
#include "link/session/SocketAddress.h"

#include <QThread>

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

bool sameAddress(const QHostAddress& a, const QHostAddress& b) {
    return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
}

// What a failed listen says, in the words the log has always used.
QString listenError(int error) {
    switch (error) {
    case EADDRINUSE:
        return QStringLiteral("The bound address is already in use");
    case EADDRNOTAVAIL:
        return QStringLiteral("The address is not available");
    case EACCES:
    case EPERM:
        return QStringLiteral("The address is protected");
    default:
        return qt_error_string(error);
    }
}

} // namespace

// The part of the hub that lives on the hub's thread: a loop that waits on the
// servers, the connections and a wake-up descriptor, and runs the calls that
// other threads hand it.
class ListenerServer {
public:
    ListenerServer(const LinkTimings& timings, quint16 port)
        : Timings(timings)
        , Port(port)
        , Wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    // Hands `call` to the hub's thread, which runs it before it waits again.
    void post(std::function<void()> call) {
        {
            const std::lock_guard lock(CallsMutex);
            Calls.push_back(std::move(call));
        }
        wake();
    }

    void run() {
        std::vector<pollfd> polled;
        while (!Stopping) {
            runCalls();
            if (Stopping)
                break;
            fireTimers();
            serveWaiting();
            const int servers = collect(polled);
            const int n = ::poll(polled.data(), nfds_t(polled.size()), timeoutMs());
            if (n <= 0)
                continue;
            if (polled[0].revents != 0)
                drainWake();
            // Connections first, then new ones: what they end frees places.
            for (std::size_t i = 1 + std::size_t(servers); i < polled.size(); ++i) {
                if (polled[i].revents != 0) {
                    if (Connection* c = connectionOn(polled[i].fd))
                        readFrom(*c);
                }
            }
            for (std::size_t i = 1; i <= std::size_t(servers); ++i) {
                if (polled[i].revents != 0)
                    acceptFrom(*Servers[i - 1]); // collected in their order
            }
        }
        closeAll();
    }

    void stop() { Stopping = true; }

    // --- calls on the hub's thread ---------------------------------------------

    // One server per local address that a subscriber needs: a registration
    // re-points only its own subscription, so it never stops a server that
    // another subscriber still uses.
    bool activate(const std::shared_ptr<ListenerMailbox>& mailbox, const QHostAddress& bind,
                  const QHostAddress& peer) {
        std::erase_if(Subscribers, [&](const Subscriber& s) { return s.mailbox == mailbox; });
        if (!serverOn(bind) && !openServer(bind)) {
            closeUnusedServers();
            return false;
        }
        Subscribers.push_back({mailbox, peer, bind});
        closeUnusedServers();
        return true;
    }

    void deactivate(const std::shared_ptr<ListenerMailbox>& mailbox) {
        std::erase_if(Subscribers, [&](const Subscriber& s) { return s.mailbox == mailbox; });
        closeUnusedServers();
    }

    void setTimings(const LinkTimings& timings) { Timings = timings; }

    bool isListening() const { return !Servers.empty(); }
    QHostAddress boundAddress() const {
        return Subscribers.empty() ? QHostAddress() : Subscribers.back().bind;
    }
    QString lastError() const { return LastError; }

    void closeAll() {
        Subscribers.clear();
        closeUnusedServers();
    }

private:
    struct Subscriber {
        std::shared_ptr<ListenerMailbox> mailbox;
        QHostAddress peer; // the connection device it takes messages from
        QHostAddress bind; // the local address its server listens on
    };

    struct Server {
        UniqueFd fd;
        QHostAddress bind;
    };

    // One message, kept in the order in which the messages' first bytes
    // arrived until it and every earlier one are finished, so that messages
    // are handed over in the order the connection device sent them.
    struct Message {
        Bytes bytes;
        QHostAddress peer;
        bool finished = false;
        bool deliverable = false;
    };

    // One accepted connection: idle until a message's first byte, then
    // receiving until the message ends; it may carry one message after another.
    struct Connection {
        UniqueFd fd;
        QHostAddress peer;
        QHostAddress bind;                // the server's address
        std::shared_ptr<Message> message; // null while idle
        Clock::time_point since;          // since the connection went idle, or the message began
        Clock::time_point due;            // the idle limit, or the gap that ends a message
    };

    // A connection accepted while no place could be made: it waits, unread,
    // for a place, as it would in the system's queue.
    struct Waiting {
        UniqueFd fd;
        QHostAddress peer;
        QHostAddress bind;
    };

    void wake() const {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t n = ::write(Wake.get(), &one, sizeof one);
    }

    void drainWake() const {
        quint64 count = 0;
        [[maybe_unused]] const ssize_t n = ::read(Wake.get(), &count, sizeof count);
    }

    void runCalls() {
        std::deque<std::function<void()>> calls;
        {
            const std::lock_guard lock(CallsMutex);
            calls.swap(Calls);
        }
        for (auto& call : calls)
            call();
    }

    // The descriptors to wait on: the wake-up first, then the servers (while
    // the waiting line has room), then the connections. Returns how many
    // servers there are.
    int collect(std::vector<pollfd>& polled) const {
        polled.clear();
        polled.push_back({Wake.get(), POLLIN, 0});
        int servers = 0;
        if (Queue.size() < MaxWaiting && Clock::now() >= AcceptResumes) {
            for (const auto& s : Servers) {
                polled.push_back({s->fd.get(), POLLIN, 0});
                ++servers;
            }
        }
        for (const auto& c : Connections)
            polled.push_back({c->fd.get(), POLLIN, 0});
        return servers;
    }

    // Until the next connection's limit or gap, or until an idle connection
    // may make way for one that waits.
    int timeoutMs() const {
        std::optional<Clock::time_point> next;
        auto sooner = [&next](Clock::time_point t) {
            if (!next || t < *next)
                next = t;
        };
        for (const auto& c : Connections) {
            sooner(c->due);
            if (!Queue.empty() && !c->message)
                sooner(c->since + Ms(gap()));
        }
        // Without a wake-up descriptor, calls are looked at every few ms.
        if (Wake.get() < 0)
            sooner(Clock::now() + Ms(5));
        if (AcceptResumes > Clock::now())
            sooner(AcceptResumes);
        if (!next)
            return -1;
        const auto left = std::chrono::ceil<Ms>(*next - Clock::now()).count();
        return int(std::clamp<decltype(left)>(left, 0, 1 << 30));
    }

    int gap() const { return std::max(0, Timings.ReplyGap); }

    Connection* connectionOn(int fd) const {
        const auto it = std::find_if(Connections.begin(), Connections.end(),
                                     [fd](const auto& c) { return c->fd.get() == fd; });
        return it == Connections.end() ? nullptr : it->get();
    }

    bool fromConnectionDevice(const QHostAddress& peer) const {
        return std::any_of(Subscribers.begin(), Subscribers.end(),
                           [&](const Subscriber& s) { return sameAddress(s.peer, peer); });
    }

    Server* serverOn(const QHostAddress& bind) const {
        const auto it = std::find_if(Servers.begin(), Servers.end(),
                                     [&](const auto& s) { return sameAddress(s->bind, bind); });
        return it == Servers.end() ? nullptr : it->get();
    }

    bool openServer(const QHostAddress& bind) {
        sockaddr_storage address{};
        const socklen_t length = toSockaddr(bind, Port, address);
        if (length == 0) {
            LastError = QStringLiteral("The address is not available");
            return false;
        }
        UniqueFd fd(::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        const int on = 1;
        // A port whose last connections are still closing can be listened on again.
        if (fd.get() < 0 || ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
            ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
            ::listen(fd.get(), SOMAXCONN) != 0) {
            LastError = listenError(errno);
            return false;
        }
        Servers.push_back(std::make_unique<Server>(Server{std::move(fd), bind}));
        return true;
    }

    void closeUnusedServers() {
        const auto unused = std::stable_partition(Servers.begin(), Servers.end(), [this](const auto& server) {
            return std::any_of(Subscribers.begin(), Subscribers.end(),
                               [&](const Subscriber& s) { return sameAddress(s.bind, server->bind); });
        });
        for (auto it = unused; it != Servers.end(); ++it) {
            // Its open connections end with it, and their messages are dropped.
            const QHostAddress bind = (*it)->bind;
            for (std::size_t c = Connections.size(); c-- > 0;) {
                if (c < Connections.size() && sameAddress(Connections[c]->bind, bind))
                    close(*Connections[c]);
            }
            std::erase_if(Queue, [&](const Waiting& w) { return sameAddress(w.bind, bind); });
        }
        Servers.erase(unused, Servers.end());
        // The closed connections left their places in the order: the
        // messages behind them go on.
        flush();
    }

    // Takes every connection the server holds. Connections beyond the limit
    // wait, unread, while every open one is receiving a message: a burst of
    // bus messages is served late, never dropped. They are taken from the
    // system at once all the same: its queue is short, and a connection it
    // turns away is tried again by the device only a second later.
    void acceptFrom(const Server& server) {
        while (Queue.size() < MaxWaiting) {
            sockaddr_storage address{};
            socklen_t length = sizeof address;
            UniqueFd fd(::accept4(server.fd.get(), reinterpret_cast<sockaddr*>(&address), &length,
                                  SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (fd.get() < 0) {
                if (errno == ECONNABORTED || errno == EINTR)
                    continue;
                // Out of descriptors or memory: the connection stays with the
                // system, and waiting on the server would only spin until then.
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    AcceptResumes = Clock::now() + Ms(100);
                return;
            }
            const QHostAddress peer = fromSockaddr(address);
            if (!fromConnectionDevice(peer))
                continue; // closed unread
            Queue.push_back({std::move(fd), peer, server.bind});
            serveWaiting();
        }
    }

    void serveWaiting() {
        while (!Queue.empty() && makeRoom()) {
            Waiting w = std::move(Queue.front());
            Queue.pop_front();
            serve(std::move(w));
        }
    }

    // Room for one more connection: when every place is taken, the one that
    // has been idle longest makes way, so silent connections cannot keep real
    // messages out. A connection that has just come in is spared for the gap
    // (the connection device writes as soon as it connects), and what the
    // system already holds for a connection is read before it is given up.
    // False while no place can be freed: the new connection waits its turn.
    bool makeRoom() {
        for (std::size_t tries = 0; full(); ++tries) {
            Connection* oldest = idlest();
            if (!oldest || tries > Connections.size())
                return false;
            closeIfSilent(*oldest);
        }
        return true;
    }

    // Gives up a connection that carries no message, after taking what the
    // system already holds for it: bytes that came in time are a message,
    // however late this thread looks at them on a busy machine.
    void closeIfSilent(Connection& c) {
        const int fd = c.fd.get();
        if (readFrom(c)) { // may begin a message on it, or end it
            if (Connection* still = connectionOn(fd); still && !still->message)
                close(*still);
        }
    }

    Connection* idlest() const {
        const auto now = Clock::now();
        Connection* oldest = nullptr;
        for (const auto& c : Connections) {
            if (!c->message && now - c->since >= Ms(gap()) && (!oldest || c->since < oldest->since))
                oldest = c.get();
        }
        return oldest;
    }

    bool full() const {
        return int(Connections.size()) >= LinkTimings::atLeastOne(Timings.ListenerMaxConnections);
    }

    void serve(Waiting w) {
        auto c = std::make_unique<Connection>();
        c->fd = std::move(w.fd);
        c->peer = w.peer;
        c->bind = w.bind;
        Connection& served = *c;
        Connections.push_back(std::move(c));
        goIdle(served);
        // A connection that waited its turn may be complete already.
        readFrom(served);
    }

    void goIdle(Connection& c) {
        c.message.reset();
        c.since = Clock::now();
        c.due = c.since + Ms(Timings.effectiveTCPTimeOut());
    }

    // Takes what has arrived. A message ends after a gap without bytes, as a
    // reply does, or when the peer closes, and never outlasts the read
    // time-out. False when this ended the connection (`c` is gone then).
    bool readFrom(Connection& c) {
        for (;;) {
            quint8 buffer[LinkMaxBytes + 1];
            const std::size_t room = LinkMaxBytes + 1 - (c.message ? c.message->bytes.size() : 0);
            const ssize_t n = ::recv(c.fd.get(), buffer, room, MSG_DONTWAIT);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            if (n <= 0) { // the peer closed (or broke) the connection: what came is the message
                if (c.message)
                    endMessage(c, true);
                close(c);
                return false;
            }
            const auto now = Clock::now();
            if (!c.message) {
                c.message = std::make_shared<Message>();
                c.message->peer = c.peer;
                Order.push_back(c.message);
                c.since = now;
            }
            Bytes& bytes = c.message->bytes;
            bytes.insert(bytes.end(), buffer, buffer + n);
            const auto left =
                Ms(Timings.effectiveTCPTimeOut()) - std::chrono::duration_cast<Ms>(now - c.since);
            // Longer than any message, or still coming at the read time-out: a peer
            // that behaves so is not the connection device speaking.
            if (bytes.size() > std::size_t(LinkMaxBytes) || left.count() <= 0) {
                endMessage(c, left.count() <= 0);
                close(c);
                return false;
            }
            c.due = now + std::min(Ms(gap()), left);
        }
    }

    void fireTimers() {
        const auto now = Clock::now();
        for (std::size_t i = Connections.size(); i-- > 0;) {
            if (i < Connections.size() && Connections[i]->due <= now)
                timedOut(*Connections[i]);
        }
    }

    void timedOut(Connection& c) {
        if (!c.message) {
            closeIfSilent(c); // idle for the read time-out
            return;
        }
        const bool overdue = Clock::now() - c.since >= Ms(Timings.effectiveTCPTimeOut());
        endMessage(c, true);
        if (overdue)
            close(c);
        else
            goIdle(c);
    }

    void endMessage(Connection& c, bool deliverIt) {
        c.message->finished = true;
        c.message->deliverable = deliverIt && c.message->bytes.size() <= std::size_t(LinkMaxBytes);
        c.message.reset();
        flush();
    }

    // Ends the connection; a message it was still receiving is dropped.
    void close(Connection& c) {
        if (c.message)
            c.message->finished = true;
        std::erase_if(Connections, [&c](const auto& owned) { return owned.get() == &c; });
        flush();
    }

    void flush() {
        while (!Order.empty() && Order.front()->finished) {
            const std::shared_ptr<Message> message = Order.front();
            Order.pop_front();
            if (!message->deliverable)
                continue;
            for (const Subscriber& s : Subscribers)
                if (sameAddress(s.peer, message->peer))
                    s.mailbox->push(message->bytes);
        }
    }

    // Connections from the connection device held unread for a place, at most.
    // (Each holds a descriptor: well below the usual limit of 1024.)
    static constexpr std::size_t MaxWaiting = 256;

    LinkTimings Timings;
    const quint16 Port;
    const UniqueFd Wake;
    std::mutex CallsMutex;
    std::deque<std::function<void()>> Calls; // guarded by CallsMutex
    bool Stopping = false;
    std::vector<std::unique_ptr<Server>> Servers; // one per local address in use
    std::vector<Subscriber> Subscribers;
    std::vector<std::unique_ptr<Connection>> Connections;
    std::deque<Waiting> Queue;
    Clock::time_point AcceptResumes; // no accepting before, after running out of descriptors
    std::deque<std::shared_ptr<Message>> Order;
    QString LastError;
};

template <typename F> auto ListenerHub::onHubThread(F&& f, bool starts) const {
    using R = std::invoke_result_t<F>;
    if (QThread::currentThread() == Thread.get())
        return f();
    {
        const std::lock_guard lock(StartMutex);
        if (!Started) {
            // Nothing runs on the hub's thread yet: the call may run here,
            // while the lock keeps every other caller out.
            if (!starts)
                return f();
            Thread->start();
            Started = true;
        }
    }
    std::packaged_task<R()> task(std::forward<F>(f));
    std::future<R> result = task.get_future();
    Server->post([&task] { task(); });
    return result.get();
}

ListenerHub::ListenerHub(const LinkTimings& timings, quint16 port)
    : Port(port)
    , Server(std::make_unique<ListenerServer>(timings, port))
    , Thread(QThread::create([server = Server.get()] { server->run(); })) {
    Thread->setObjectName(QStringLiteral("ListenerHub"));
}

ListenerHub::~ListenerHub() {
    onHubThread([this] {
        Server->closeAll();
        Server->stop();
        return 0;
    });
    Thread->wait();
}

bool ListenerHub::activate(const std::shared_ptr<ListenerMailbox>& mailbox, const QHostAddress& bindAddress,
                           const QHostAddress& connectionDevice) {
    return onHubThread([&] { return Server->activate(mailbox, bindAddress, connectionDevice); }, true);
}

void ListenerHub::deactivate(const std::shared_ptr<ListenerMailbox>& mailbox) {
    onHubThread([&] {
        Server->deactivate(mailbox);
        return 0;
    });
}

void ListenerHub::setTimings(const LinkTimings& timings) {
    onHubThread([&] {
        Server->setTimings(timings);
        return 0;
    });
}

bool ListenerHub::isListening() const {
    return onHubThread([this] { return Server->isListening(); });
}

QHostAddress ListenerHub::boundAddress() const {
    return onHubThread([this] { return Server->boundAddress(); });
}

QString ListenerHub::lastError() const {
    return onHubThread([this] { return Server->lastError(); });
}
