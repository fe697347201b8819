#include "link/session/ListenerHub.h"

#include "link/session/ListenerMailbox.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <deque>
#include <type_traits>
#include <vector>

namespace {
bool sameAddress(const QHostAddress& a, const QHostAddress& b) {
    return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
}

const char* const PeerProperty = "listenerPeer";

// Notes each connection's peer as it arrives: a connection that waits its
// turn may be closed by its peer before it is served, and a closed socket no
// longer tells where it came from.
class ListenerTcpServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setReadBufferSize(LinkMaxBytes + 1);
        socket->setProperty(PeerProperty, QVariant::fromValue(socket->peerAddress()));
        addPendingConnection(socket);
    }
};

QHostAddress peerOf(const QTcpSocket* socket) {
    return socket->property(PeerProperty).value<QHostAddress>();
}
} // namespace

// The part of the hub that lives on the hub's thread.
class ListenerServer : public QObject {
public:
    ListenerServer(const LinkTimings& timings, quint16 port)
        : Timings(timings)
        , Port(port) {}
    ~ListenerServer() override { closeAll(); }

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
        return Subscribers.empty() ? QHostAddress() : serverOn(Subscribers.back().bind)->serverAddress();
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

    bool fromConnectionDevice(const QHostAddress& peer) const {
        return std::any_of(Subscribers.begin(), Subscribers.end(),
                           [&](const Subscriber& s) { return sameAddress(s.peer, peer); });
    }

    QTcpServer* serverOn(const QHostAddress& bind) const {
        const auto it = std::find_if(Servers.begin(), Servers.end(), [&](const QTcpServer* server) {
            return sameAddress(server->serverAddress(), bind);
        });
        return it == Servers.end() ? nullptr : *it;
    }

    bool openServer(const QHostAddress& bind) {
        auto* server = new ListenerTcpServer(this);
        if (!server->listen(bind, Port)) {
            LastError = server->errorString();
            delete server;
            return false;
        }
        QObject::connect(server, &QTcpServer::newConnection, this, [this, server] { acceptPending(server); });
        Servers.push_back(server);
        return true;
    }

    void closeUnusedServers() {
        const auto unused =
            std::stable_partition(Servers.begin(), Servers.end(), [this](const QTcpServer* server) {
                return std::any_of(Subscribers.begin(), Subscribers.end(), [&](const Subscriber& s) {
                    return sameAddress(s.bind, server->serverAddress());
                });
            });
        for (auto it = unused; it != Servers.end(); ++it) {
            // Its open connections end with it, and their messages are dropped.
            for (std::size_t c = Connections.size(); c-- > 0;) {
                if (c < Connections.size() && Connections[c]->socket->parent() == *it)
                    close(*Connections[c]);
            }
            (*it)->close();
            delete *it;
        }
        Servers.erase(unused, Servers.end());
        // The closed connections left their places in the order: the
        // messages behind them go on.
        flush();
    }

    // Connections beyond the limit wait in their server's queue while every
    // open one is receiving a message: a burst of bus messages is served late,
    // never dropped.
    void acceptPending(QTcpServer* server) {
        while (server->hasPendingConnections() && makeRoom()) {
            QTcpSocket* socket = server->nextPendingConnection();
            if (!fromConnectionDevice(peerOf(socket))) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            serve(socket);
        }
    }

    void acceptWaiting() {
        for (QTcpServer* server : Servers)
            acceptPending(server);
    }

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
        QTcpSocket* socket = nullptr;
        QTimer* timer = nullptr;          // the idle limit, or the gap that ends a message
        std::shared_ptr<Message> message; // null while idle
        QElapsedTimer clock;              // since the connection went idle, or the message began
    };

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
            QTcpSocket* socket = oldest->socket;
            socket->waitForReadyRead(0); // may begin a message on it, or end it
            const auto it = std::find_if(Connections.begin(), Connections.end(),
                                         [socket](const auto& c) { return c->socket == socket; });
            if (it != Connections.end() && !(*it)->message)
                close(**it);
        }
        return true;
    }

    Connection* idlest() const {
        Connection* oldest = nullptr;
        for (const auto& c : Connections) {
            if (!c->message && c->clock.elapsed() >= std::max(0, Timings.ReplyGap) &&
                (!oldest || c->clock.elapsed() > oldest->clock.elapsed()))
                oldest = c.get();
        }
        return oldest;
    }

    bool full() const {
        return int(Connections.size()) >= LinkTimings::atLeastOne(Timings.ListenerMaxConnections);
    }

    void serve(QTcpSocket* socket) {
        auto owned = std::make_unique<Connection>();
        Connection* c = owned.get();
        c->socket = socket;
        c->timer = new QTimer(socket);
        c->timer->setSingleShot(true);
        Connections.push_back(std::move(owned));
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, c] { readSome(*c); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, c] { peerClosed(*c); });
        QObject::connect(c->timer, &QTimer::timeout, this, [this, c] { timedOut(*c); });
        goIdle(*c);
        // A connection that waited its turn may be complete already.
        if (socket->state() == QAbstractSocket::UnconnectedState)
            peerClosed(*c);
        else
            readSome(*c);
    }

    void goIdle(Connection& c) {
        c.message.reset();
        c.clock.start();
        c.timer->start(Timings.effectiveListenerIdle());
        // Connections waiting their turn may take this place once it has been
        // idle for the gap.
        if (std::any_of(Servers.begin(), Servers.end(),
                        [](const QTcpServer* server) { return server->hasPendingConnections(); }))
            QTimer::singleShot(std::max(0, Timings.ReplyGap) + 1, this, [this] { acceptWaiting(); });
    }

    // Takes what has arrived. A message ends after a gap without bytes, as a
    // reply does, and never outlasts the read time-out. False when this ended
    // the connection (`c` is gone then).
    bool readSome(Connection& c) {
        if (c.socket->bytesAvailable() <= 0)
            return true;
        if (!c.message) {
            c.message = std::make_shared<Message>();
            c.message->peer = peerOf(c.socket);
            Order.push_back(c.message);
            c.clock.start();
        }
        Bytes& bytes = c.message->bytes;
        const QByteArray chunk = c.socket->read(LinkMaxBytes + 1 - qint64(bytes.size()));
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        const qint64 left = Timings.effectiveTCPTimeOut() - c.clock.elapsed();
        // Longer than any message, or still coming at the read time-out: a peer
        // that behaves so is not the connection device speaking.
        if (bytes.size() > size_t(LinkMaxBytes) || left <= 0) {
            endMessage(c, left <= 0);
            close(c);
            return false;
        }
        c.timer->start(int(std::min<qint64>(std::max(0, Timings.ReplyGap), left)));
        return true;
    }

    void timedOut(Connection& c) {
        if (!c.message) {
            close(c); // idle too long
            return;
        }
        const bool overdue = c.clock.elapsed() >= Timings.effectiveTCPTimeOut();
        endMessage(c, true);
        if (overdue)
            close(c);
        else
            goIdle(c);
    }

    void peerClosed(Connection& c) {
        if (!readSome(c))
            return;
        if (c.message)
            endMessage(c, true);
        close(c);
    }

    void endMessage(Connection& c, bool deliverIt) {
        c.message->finished = true;
        c.message->deliverable = deliverIt && c.message->bytes.size() <= size_t(LinkMaxBytes);
        c.message.reset();
        flush();
    }

    // Ends the connection; a message it was still receiving is dropped.
    void close(Connection& c) {
        QObject::disconnect(c.socket, nullptr, this, nullptr);
        QObject::disconnect(c.timer, nullptr, this, nullptr);
        if (c.message)
            c.message->finished = true;
        c.socket->abort();
        c.socket->deleteLater();
        std::erase_if(Connections, [&c](const auto& owned) { return owned.get() == &c; });
        flush();
        // Later, not here: this may run while a server is being closed.
        QMetaObject::invokeMethod(
            this, [this] { acceptWaiting(); }, Qt::QueuedConnection);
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

    LinkTimings Timings;
    const quint16 Port;
    std::vector<QTcpServer*> Servers; // children of this object, one per local address in use
    std::vector<Subscriber> Subscribers;
    std::vector<std::unique_ptr<Connection>> Connections;
    std::deque<std::shared_ptr<Message>> Order;
    QString LastError;
};

template <typename F> auto ListenerHub::onHubThread(F&& f) const {
    using R = std::invoke_result_t<F>;
    if (QThread::currentThread() == &Thread)
        return f();
    R result{};
    QMetaObject::invokeMethod(
        Server, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

ListenerHub::ListenerHub(const LinkTimings& timings, quint16 port)
    : Port(port) {
    Thread.setObjectName(QStringLiteral("ListenerHub"));
    Server = new ListenerServer(timings, port);
    Server->moveToThread(&Thread);
    Thread.start();
}

ListenerHub::~ListenerHub() {
    onHubThread([this] {
        Server->closeAll();
        return 0;
    });
    Thread.quit();
    Thread.wait();
    delete Server; // its thread has ended: deleting it here races with nothing
}

bool ListenerHub::activate(const std::shared_ptr<ListenerMailbox>& mailbox, const QHostAddress& bindAddress,
                           const QHostAddress& connectionDevice) {
    return onHubThread([&] { return Server->activate(mailbox, bindAddress, connectionDevice); });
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
