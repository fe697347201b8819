#include "link/monitor/MonitorLink.h"

#include "link/frames/LinkFrames.h"
#include "link/frames/LinkHandshake.h"
#include "link/session/LinkSession.h"
#include "link/session/ListenerMailbox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <deque>

using namespace LinkFrames;

namespace {

bool sendExpectingAccepted(LinkSession& session, const Bytes& command) {
    session.Response.clear();
    return session.TrySendAndRespect(command, Bytes{0x00});
}

} // namespace

// The hand-over of bus messages from the hub's thread to the GUI thread.
class MonitorLink::Feed {
public:
    explicit Feed(MonitorLink* receiver)
        : Receiver(receiver) {}

    // Hub thread.
    void push(const QByteArray& message) {
        const QMutexLocker lock(&Mutex);
        if (!Receiver)
            return;
        if (Queue.size() >= Cap)
            Queue.pop_front();
        Queue.push_back(message);
        if (!Posted) {
            Posted = true;
            QMetaObject::invokeMethod(Receiver, &MonitorLink::takeBatch, Qt::QueuedConnection);
        }
    }

    // GUI thread: up to `limit` messages; `more` when others wait (a further
    // hand-over is then due, and asked for here).
    std::vector<QByteArray> take(size_t limit) {
        const QMutexLocker lock(&Mutex);
        const size_t n = std::min(limit, Queue.size());
        std::vector<QByteArray> batch(std::make_move_iterator(Queue.begin()),
                                      std::make_move_iterator(Queue.begin() + long(n)));
        Queue.erase(Queue.begin(), Queue.begin() + long(n));
        Posted = !Queue.empty();
        if (Posted && Receiver)
            QMetaObject::invokeMethod(Receiver, &MonitorLink::takeBatch, Qt::QueuedConnection);
        return batch;
    }

    void setCap(size_t cap) {
        const QMutexLocker lock(&Mutex);
        Cap = std::max<size_t>(1, cap);
    }

    // The receiver is going: nothing is posted to it any more.
    void detach() {
        const QMutexLocker lock(&Mutex);
        Receiver = nullptr;
        Queue.clear();
    }

private:
    QMutex Mutex;
    MonitorLink* Receiver;
    std::deque<QByteArray> Queue;
    size_t Cap = 100'000;
    bool Posted = false;
};

MonitorLink::MonitorLink(ListenerHub* hub, QObject* parent)
    : QObject(parent)
    , Messages(std::make_shared<Feed>(this))
    , Session(std::make_unique<LinkSession>(LinkSession::Variant::Monitor, hub))
    , Thread(std::make_unique<QThread>()) {
    // Runs on the hub's thread: the feed is shared, so it outlives this link
    // for as long as the mailbox may still call it.
    QObject::connect(Session->MyHandle.get(), &ListenerMailbox::arrived,
                     [feed = Messages](const QByteArray& message) { feed->push(message); });
    BatchDue.setSingleShot(true);
    connect(&BatchDue, &QTimer::timeout, this, &MonitorLink::handOver);
    Thread->setObjectName(QStringLiteral("MonitorLink"));
    Runner = new QObject;
    Runner->moveToThread(Thread.get());
    Thread->start();
}

MonitorLink::~MonitorLink() {
    Messages->detach();
    // Queued behind the requests already asked for, so that they all go out.
    QMetaObject::invokeMethod(
        Runner, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    Thread->wait();
    delete Runner;
    Session.reset(); // unsubscribes from the hub
}

const std::shared_ptr<ListenerMailbox>& MonitorLink::mailbox() const {
    return Session->MyHandle;
}

void MonitorLink::setPendingCap(int messages) {
    Messages->setCap(size_t(std::max(1, messages)));
}

template <typename Job, typename Done> void MonitorLink::run(Job job, Done done) {
    ++Pending;
    QMetaObject::invokeMethod(
        Runner,
        [this, job = std::move(job), done = std::move(done)]() mutable {
            auto result = job(*Session);
            QMetaObject::invokeMethod(
                this,
                [this, result = std::move(result), done = std::move(done)]() mutable {
                    --Pending;
                    done(std::move(result));
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

bool MonitorLink::waitForRequests(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (Pending > 0) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void MonitorLink::takeBatch() {
    if (BatchDue.isActive())
        return; // asked for already
    const qint64 since = SinceBatch.isValid() ? SinceBatch.elapsed() : BatchInterval;
    if (since < BatchInterval)
        BatchDue.start(int(BatchInterval - since));
    else
        handOver();
}

void MonitorLink::handOver() {
    std::vector<QByteArray> batch = Messages->take(size_t(BatchLimit));
    if (batch.empty())
        return;
    emit messagesArrived(batch);
    // Counted from the batch's end: a window that took a frame or more to
    // show it still gets its turn (its timers, its drawing) before the next.
    SinceBatch.start();
}

bool MonitorLink::connectMonitor(const QString& host, const QString& keyText, const LinkTimings& timings) {
    if (Connected || Connecting)
        return false;
    const quint32 key = readAccessKey(keyText);
    Connecting = true;
    Host = host.trimmed();
    const int generation = ++Generation;
    run(
        [this, generation, host = Host, key, timings, local = LocalAddress](LinkSession& s) {
            ConnectResult result;
            if (generation != Generation)
                return result; // disconnected before it could start
            s.setTimings(timings);
            s.setHost(host);
            s.setLocalAddress(local);
            s.setAccessKey(key);
            const Bytes answer(LinkHandshake::IdentifyAnswer.begin(), LinkHandshake::IdentifyAnswer.end());
            if (!s.TrySendAndRespect(identifyCommand(), answer))
                return result;
            result.identified = true;
            const quint8 r = s.TrySend(registerCommand(RegisterMonitor));
            // A grant whose listener cannot run would show nothing: no connection.
            result.connected = r == 2 && s.Response[0] == Grant && s.Response[1] != 0 && s.ListenerRunning;
            return result;
        },
        [this, generation](ConnectResult result) {
            if (generation != Generation)
                return;
            Connecting = false;
            if (result.identified)
                emit addressWorked(Host);
            Connected = result.connected;
            emit connectFinished(result.connected);
        });
    return true;
}

void MonitorLink::disconnectMonitor() {
    const bool wasRegistered = Connected || Connecting;
    ++Generation;
    Connected = false;
    Connecting = false;
    if (!wasRegistered)
        return;
    run(
        [](LinkSession& s) {
            s.UnregisterListener(); // stops the listener first, also when the device is gone
            return 0;
        },
        [](int) {});
    emit disconnected();
}

void MonitorLink::checkAlive() {
    if (!Connected)
        return;
    const int generation = Generation;
    run(
        [this, generation](LinkSession& s) {
            if (generation != Generation)
                return true;
            if (s.CheckListenerAlive())
                return true;
            // The connection device has forgotten the listener: nothing to
            // unregister, only our end to close.
            s.stopListener();
            s.ListenerID = 0;
            return false;
        },
        [this, generation](bool alive) {
            if (alive || generation != Generation || !Connected)
                return;
            ++Generation;
            Connected = false;
            emit disconnected();
        });
}

bool MonitorLink::send(const Bytes& command, const QString& host, const QString& keyText,
                       const LinkTimings& timings) {
    if (command.empty())
        return false;
    const auto done = [this](bool accepted) {
        emit sendFinished(accepted);
    };
    if (Connected) {
        run([command](LinkSession& s) { return sendExpectingAccepted(s, command); }, done);
        return true;
    }
    // A link of its own for this one request: the monitor's address and key stay as they are.
    run(
        [command, host = host.trimmed(), key = readAccessKey(keyText), timings,
         local = LocalAddress](LinkSession&) {
            LinkSession once(LinkSession::Variant::Monitor, nullptr, timings);
            once.setHost(host);
            once.setLocalAddress(local);
            once.setAccessKey(key);
            return sendExpectingAccepted(once, command);
        },
        done);
    return true;
}
