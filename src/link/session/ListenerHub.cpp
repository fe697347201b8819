#include "link/session/ListenerHub.h"

#include "link/session/ListenerMailbox.h"

#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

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
            (*it)->close();
            delete *it; // its children, the open connections, go with it
        }
        Servers.erase(unused, Servers.end());
        // The closed connections left their places in the order: the
        // messages behind them go on.
        flush();
    }

    // Connections beyond the limit wait in their server's queue until an open
    // one is finished: a burst of bus messages is served late, never dropped.
    void acceptPending(QTcpServer* server) {
        while (server->hasPendingConnections() &&
               openConnections() < LinkTimings::atLeastOne(Timings.ListenerMaxConnections)) {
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

    // One accepted connection's message, kept in accept order until it and
    // every earlier one are finished, so that messages are handed over in the
    // order the connection device sent them.
    struct Slot {
        Bytes message;
        QHostAddress peer;
        bool finished = false;
        bool deliverable = false;
    };

    // Collects one message from the connection, then hands it over once.
    void serve(QTcpSocket* socket) {
        auto slot = std::make_shared<Slot>();
        slot->peer = peerOf(socket);
        Order.push_back(slot);
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        auto finish = [this, socket, slot](bool deliverIt) {
            if (slot->finished)
                return;
            slot->finished = true;
            slot->deliverable = deliverIt && slot->message.size() <= size_t(LinkMaxBytes);
            socket->abort();
            socket->deleteLater();
            flush();
            // Later, not here: this may run while a server is being closed.
            QMetaObject::invokeMethod(
                this, [this] { acceptWaiting(); }, Qt::QueuedConnection);
        };
        auto readSome = [socket, slot, finish] {
            const QByteArray chunk = socket->read(LinkMaxBytes + 1 - qint64(slot->message.size()));
            slot->message.insert(slot->message.end(), chunk.begin(), chunk.end());
            if (slot->message.size() > size_t(LinkMaxBytes))
                finish(false);
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, readSome);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [readSome, finish, socket] {
            if (socket->bytesAvailable() > 0)
                readSome();
            finish(true);
        });
        // Closing the server deletes its open connections: nothing to deliver then.
        QObject::connect(socket, &QObject::destroyed, this, [slot] { slot->finished = true; });
        QObject::connect(timer, &QTimer::timeout, socket, [finish] { finish(true); });
        timer->start(Timings.effectiveTCPTimeOut());
        if (socket->bytesAvailable() > 0)
            readSome();
        // A connection that waited its turn may be complete already.
        if (socket->state() == QAbstractSocket::UnconnectedState)
            finish(true);
    }

    int openConnections() const {
        return int(
            std::count_if(Order.begin(), Order.end(), [](const auto& slot) { return !slot->finished; }));
    }

    void flush() {
        while (!Order.empty() && Order.front()->finished) {
            const std::shared_ptr<Slot> slot = Order.front();
            Order.pop_front();
            if (!slot->deliverable)
                continue;
            for (const Subscriber& s : Subscribers)
                if (sameAddress(s.peer, slot->peer))
                    s.mailbox->push(slot->message);
        }
    }

    LinkTimings Timings;
    const quint16 Port;
    std::vector<QTcpServer*> Servers; // children of this object, one per local address in use
    std::vector<Subscriber> Subscribers;
    std::deque<std::shared_ptr<Slot>> Order;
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
