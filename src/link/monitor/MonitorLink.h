#pragma once

// Threading contract: a MonitorLink is made, used and destroyed on the GUI
// thread, and so are its signals. Its requests (connect, alive check,
// unregistration, a send) run one after another, in the order asked, on a
// thread of its own, with a LinkSession of the monitor variant that nothing
// else touches; their results come back queued. Bus messages come from the
// listener hub's thread: they are gathered there under a mutex and handed to
// the GUI thread in batches, one queued call for whatever has arrived since
// the last one, never one per message, and while they keep coming a frame
// (BatchInterval) passes between the end of one batch and the next: a window
// shown a batch per message would draw itself for every one, and one handed
// a batch as soon as it has shown the last would never get its turn.
// Shut-down: the destructor lets the requests already asked for run (the
// unregistration of a monitor that was just hidden among them), then ends
// the thread; the session unsubscribes from the hub, which must outlive the
// link.
#include "common/Bytes.h"
#include "link/session/LinkTimings.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

class LinkSession;
class ListenerMailbox;
class ListenerHub;
class QThread;

class MonitorLink : public QObject {
    Q_OBJECT
public:
    // `hub` may be null: the monitor then registers but receives nothing.
    explicit MonitorLink(ListenerHub* hub, QObject* parent = nullptr);
    ~MonitorLink() override;

    // --- set-up (tests shorten these) ----------------------------------------
    void setLocalAddress(const QHostAddress& address) { LocalAddress = address; }
    // Messages that wait for the GUI thread beyond this many: the oldest go.
    void setPendingCap(int messages);
    // At most this many messages per hand-over, so that the GUI thread gets
    // its turn between batches.
    void setBatchLimit(int messages) { BatchLimit = messages < 1 ? 1 : messages; }
    // A batch follows the end of the one before after this many ms at the
    // soonest; the first after a quiet spell comes at once.
    static constexpr int BatchInterval = 16;

    // --- state (GUI thread) ----------------------------------------------------
    bool isConnected() const { return Connected; }
    bool isConnecting() const { return Connecting; }
    // The connection device the monitor is connected to; empty when not.
    QString host() const { return Connected ? Host : QString(); }
    // Where the hub hands this monitor's bus messages (on the hub's thread).
    const std::shared_ptr<ListenerMailbox>& mailbox() const;
    // Requests asked for and not yet finished.
    int pendingRequests() const { return Pending; }
    // Serves the GUI thread's events until every request asked for has
    // finished; false when the time ran out.
    bool waitForRequests(int milliseconds);

    // --- operations --------------------------------------------------------------
    // The handshake, then the registration as a monitor listener, with the
    // key text read as the link reads it. False (and nothing sent) while
    // connected or connecting.
    bool connectMonitor(const QString& host, const QString& keyText, const LinkTimings& timings);
    // Disconnected at once; a registered listener is unregistered in the
    // background. Nothing is sent when not connected.
    void disconnectMonitor();
    // The alive check; a failed one disconnects without unregistering.
    void checkAlive();
    // Sends `command` expecting 00: when connected, to the connected device
    // with the key the monitor connected with; otherwise to `host` with
    // `keyText`, without touching the monitor's own address or key. False
    // when nothing goes out.
    bool send(const Bytes& command, const QString& host, const QString& keyText, const LinkTimings& timings);

signals:
    // A connect has ended: `connected` when the handshake and the
    // registration went through. A one-byte reply (a refused key, a locked
    // port) is the monitor's data like any other: the connect just fails.
    void connectFinished(bool connected);
    // The handshake succeeded with this address: it may be kept as the
    // address that worked.
    void addressWorked(const QString& host);
    // The monitor is no longer connected: disconnected by the user or by a
    // failed alive check.
    void disconnected();
    // A send has ended: `accepted` when the reply was 00. A one-byte reply
    // is the monitor's data, never a key error: nothing more is told.
    void sendFinished(bool accepted);
    void messagesArrived(const std::vector<QByteArray>& batch);

private:
    class Feed;
    struct ConnectResult {
        bool identified = false;
        bool connected = false;
    };

    template <typename Job, typename Done> void run(Job job, Done done);
    void takeBatch();
    void handOver();

    std::shared_ptr<Feed> Messages;
    std::unique_ptr<LinkSession> Session; // used on Thread only
    std::unique_ptr<QThread> Thread;
    QObject* Runner = nullptr; // lives on Thread: the context of the requests
    QHostAddress LocalAddress;
    int BatchLimit = 2048;
    QElapsedTimer SinceBatch; // since the last batch was handed over
    QTimer BatchDue;          // the next batch, while the last one is too recent

    bool Connected = false;
    bool Connecting = false;
    QString Host;
    int Pending = 0;
    // Tells the requests of an earlier connection from the current one's.
    std::atomic<int> Generation{0};
};
