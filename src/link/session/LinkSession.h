#pragma once

// Threading contract: a LinkSession belongs to the one worker thread that runs
// a job (programming, relay maintenance, the bus monitor's requests). Every
// operation and every field except StopProg is used on that thread only; each
// request opens, uses and closes its own blocking LinkSocket there, so no
// socket outlives a request or crosses a thread. StopProg is atomic: a window
// sets it from the GUI thread (requestStop) and the job sees it between steps.
// logLine and errorMessage are emitted on the worker thread; windows connect
// to them queued (or blocking-queued for errorMessage, so that the request
// waits until the user has closed the message, as the link always has).
// Listener messages reach the session through its mailbox (MyHandle), filled
// on the hub's thread; the session reads it after every exchange and while
// it waits (Delay, the wait for an awaited message), never by spinning.
// Shut-down: set StopProg, let the job return (its ListenerRegistration
// unregisters), then quit and wait for the worker thread; destroying the
// session unsubscribes its mailbox from the hub, so the hub must outlive it.
#include "common/Bytes.h"
#include "link/session/LinkTimings.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class ListenerHub;
class ListenerMailbox;
class LinkSocket;

class LinkSession : public QObject {
    Q_OBJECT
public:
    // The full link of the programming and relay jobs, or the bus monitor's
    // reduced one (no log, one-byte replies are data, no awaited messages).
    enum class Variant { Full, Monitor };

    // `hub` may be null: the session then registers with the connection
    // device but receives no listener messages.
    LinkSession(Variant variant, ListenerHub* hub, const LinkTimings& timings = {},
                QObject* parent = nullptr);
    ~LinkSession() override;

    // --- set-up, before the first request --------------------------------
    void setHost(const QString& host, quint16 port = LinkPort);
    // The local address the requests leave from (and so the listener's
    // address); any address when null.
    void setLocalAddress(const QHostAddress& address) { LocalAddress = address; }
    void setAccessKey(quint32 key) { AccessKey = key; }
    void setTimings(const LinkTimings& timings) { Timings = timings; }
    const LinkTimings& timings() const { return Timings; }
    // The relay tool takes the value of its pointer read into EERead.
    void setRelayCapture(bool on) { RelayCapture = on; }
    // Accepted for the setting's sake: both transports are one here. Where
    // the two used to differ, the link takes the sounder way: a refused
    // connection is tried again, and the listener binds to the local address
    // of the connection to the device.
    void setUseIndy(bool on) { UseIndy = on; }
    bool useIndy() const { return UseIndy; }

    // --- operations --------------------------------------------------------
    // One exchange: 0 without a usable reply, 1 for the status reply 00 (or,
    // in the monitor, any one-byte reply), else the length of the framed
    // reply's data, which are in Response.
    quint8 SendCommand(const Bytes& Buffer, int DataSize);
    quint8 TrySend(const Bytes& Buffer, int DataSize);
    quint8 TrySend(const Bytes& Buffer) { return TrySend(Buffer, int(Buffer.size())); }
    // With an empty Rspct waits up to ResponseTimeOut for WaitFor to be
    // matched; else compares the reply data with Rspct.
    bool TrySendAndRespect(const Bytes& Buffer, int DataSize, const Bytes& Rspct);
    bool TrySendAndRespect(const Bytes& Buffer, const Bytes& Rspct) {
        return TrySendAndRespect(Buffer, int(Buffer.size()), Rspct);
    }
    // Identification handshake and registration as listener.
    bool EstablishConnection();
    // Waits, taking listener messages meanwhile.
    void Delay(int milliseconds);
    // The listener-alive check (2C with ListenerID).
    bool CheckListenerAlive();
    // Sends the unregistration 2A ListenerID (it stops the listener first)
    // and forgets the number. Nothing is sent when no number was granted.
    void UnregisterListener();
    // Stops receiving listener messages without telling the connection device.
    void stopListener();
    // Handles the listener messages that have arrived, without waiting.
    void processListenerMessages();

    void requestStop() { StopProg = true; }

    // --- link state (worker thread, except StopProg) -----------------------
    std::atomic<bool> StopProg{false};
    bool StopTring = false;    // the current attempts must end (a transport failure)
    bool SocketFailed = false; // an error that no retry can mend (an unknown host, say)
    Bytes WaitFor;             // awaited listener message without its To bytes
    Bytes Response;            // the data of the last reply
    quint32 AccessKey = 0;
    quint8 CommandError = 0;
    quint8 ListenerID = 0;
    quint16 EERead = 256; // the relay tool's read-back value; 256 = nothing captured
    bool ListenerRunning = false;
    const std::shared_ptr<ListenerMailbox> MyHandle;

    Variant variant() const { return Kind; }

signals:
    void logLine(const QString& line);
    void errorMessage(const QString& message);

private:
    // Sends the frame and reads the reply; nothing when the frame did not go out.
    std::optional<Bytes> exchange(LinkSocket& socket, const Bytes& frame, const Bytes& command);
    quint8 decode(const Bytes& received, const LinkSocket& socket, const QHostAddress& peer);
    // The connection device's address; nothing when the host names none.
    std::optional<QHostAddress> hostAddress();
    void handleListenerMessage(const Bytes& message);
    quint8 applyStatus(quint8 status);
    void startListener(const QHostAddress& local, const QHostAddress& peer);

    const Variant Kind;
    ListenerHub* const Hub;
    LinkTimings Timings;
    QString Host;
    std::optional<QHostAddress> HostAddress; // Host read or looked up, once per host
    quint16 Port = LinkPort;
    QHostAddress LocalAddress;
    bool RelayCapture = false;
    bool UseIndy = false;
};

// Unregisters the session's listener on every way out of the scope that
// registered it, errors and stops included.
class ListenerRegistration {
public:
    explicit ListenerRegistration(LinkSession& session)
        : Session(session) {}
    ~ListenerRegistration() { Session.UnregisterListener(); }
    ListenerRegistration(const ListenerRegistration&) = delete;
    ListenerRegistration& operator=(const ListenerRegistration&) = delete;

private:
    LinkSession& Session;
};
