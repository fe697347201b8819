/*
 * Carries out the link's requests for one job. Each SendCommand opens its own LinkSocket to the
 * cached host address, sends the framed command, reads the reply within one deadline, and decodes
 * it into Response and a result byte. TrySend repeats SendCommand with pauses until it gets a
 * reply, reaches the try limit or sees a stop flag. TrySendAndRespect and EstablishConnection
 * judge the replies on top of it. A listener grant in a framed reply activates the session's
 * mailbox at the hub. The mailbox is drained after every exchange and during waits, where a
 * message may satisfy WaitFor.
 */
#include "link/session/LinkSession.h"

#include "link/frames/LinkFrames.h"
#include "link/frames/LinkHandshake.h"
#include "link/session/LinkSocket.h"
#include "link/session/ListenerHub.h"
#include "link/session/ListenerMailbox.h"

#include <QDeadlineTimer>
#include <QHostInfo>

#include <algorithm>

using namespace LinkFrames;

LinkSession::LinkSession(Variant variant, ListenerHub* hub, const LinkTimings& timings, QObject* parent)
    : QObject(parent)
    , MyHandle(std::make_shared<ListenerMailbox>(variant == Variant::Monitor ? MonitorListenerMinLength
                                                                             : ListenerMinLength,
                                                 timings.MailboxCapacity))
    , Kind(variant)
    , Hub(hub)
    , Timings(timings) {
    // The monitor's window takes every message from `arrived`; nothing waits for one.
    MyHandle->setQueueing(variant == Variant::Full);
}

LinkSession::~LinkSession() {
    stopListener();
}

void LinkSession::setHost(const QString& host, quint16 port) {
    Host = host.trimmed();
    Port = port;
    // Forgets the cached address, so the next request parses or looks up the new host.
    HostAddress.reset();
}

std::optional<QHostAddress> LinkSession::hostAddress() {
    if (HostAddress)
        return HostAddress;
    QHostAddress literal;
    if (literal.setAddress(Host)) {
        HostAddress = literal;
        return HostAddress;
    }
    // A name is looked up once per host; this thread may wait for it. When the
    // requests leave from a set address, only an address of its family serves.
    const QList<QHostAddress> found = QHostInfo::fromName(Host).addresses();
    for (const QHostAddress& a : found) {
        if (LocalAddress.isNull() ? a.protocol() == QAbstractSocket::IPv4Protocol
                                  : a.protocol() == LocalAddress.protocol()) {
            HostAddress = a;
            return HostAddress;
        }
    }
    // With a set local address, only a matching family serves; otherwise nothing is cached, and
    // SendCommand sets SocketFailed.
    if (LocalAddress.isNull() && !found.isEmpty())
        HostAddress = found.front();
    return HostAddress;
}

void LinkSession::stopListener() {
    if (Hub)
        Hub->deactivate(MyHandle);
    ListenerRunning = false;
}

void LinkSession::startListener(const QHostAddress& local, const QHostAddress& peer) {
    if (!Hub)
        return;
    ListenerRunning = Hub->activate(MyHandle, local, peer);
    // A granted listener that cannot run ends the current TrySend loop instead of letting it
    // retry.
    if (!ListenerRunning)
        StopTring = true;
}

quint8 LinkSession::applyStatus(quint8 status) {
    const StatusKind kind = classifyStatus(status);
    switch (kind) {
    case StatusKind::Accepted:
        CommandError = 0;
        Response = {0x00};
        return 1;
    case StatusKind::CommandError:
        // The count stops at 255, and the message goes out only when the count reaches the limit
        // exactly, so a long run of errors reports once.
        if (CommandError < 255)
            ++CommandError;
        if (CommandError == CommandErrorLimit) {
            emit errorMessage(statusMessage(kind));
            StopProg = true;
        }
        return 0;
    case StatusKind::KeyRejected:
    case StatusKind::PortLocked:
        CommandError = 0;
        emit errorMessage(statusMessage(kind));
        StopProg = true;
        return 0;
    case StatusKind::Other:
        break;
    }
    return 0;
}

quint8 LinkSession::SendCommand(const Bytes& Buffer, int DataSize) {
    // DataSize is clamped to the buffer: 10 with a 4-byte buffer sends 4 bytes, and a negative one
    // sends none.
    const Bytes command(Buffer.begin(), Buffer.begin() + std::clamp(DataSize, 0, int(Buffer.size())));
    if (!command.empty() && command[0] == Unregister)
        stopListener();
    const Bytes frame = buildRequest(AccessKey, command);
    if (frame.empty()) {
        SocketFailed = true;
        return 0;
    }

    const std::optional<QHostAddress> host = hostAddress();
    if (!host) {
        SocketFailed = true;
        return 0;
    }
    LinkSocket socket;
    quint8 result = 0;
    switch (socket.connectTo(LocalAddress, *host, Port, QDeadlineTimer(Timings.effectiveTCPTimeOut()))) {
    case LinkSocket::Connect::Connected:
        if (const auto received = exchange(socket, frame, command))
            result = decode(*received, socket, *host);
        break;
    // A connect that may succeed later leaves the result 0, so TrySend tries again; Fatal forbids
    // that.
    case LinkSocket::Connect::Retry:
        break;
    case LinkSocket::Connect::Fatal:
        SocketFailed = true;
        break;
    }
    // Runs after every request, failed ones too, so listener messages are logged and matched
    // between requests.
    processListenerMessages();
    return result;
}

std::optional<Bytes> LinkSession::exchange(LinkSocket& socket, const Bytes& frame, const Bytes& command) {
    // Writing the frame and reading the whole reply share one time-out: a
    // device that trickles its reply cannot stretch an attempt beyond it.
    const QDeadlineTimer deadline(Timings.effectiveTCPTimeOut());
    const int gap = std::max(0, Timings.ReplyGap);
    if (!socket.writeAll(frame, deadline))
        return std::nullopt;
    if (Kind == Variant::Full)
        emit logLine(requestLogLine(command));

    // The reply is complete when the device closes or pauses; more than the
    // link's largest reply is read no further.
    constexpr size_t Limit = LinkMaxBytes + 1;
    Bytes received;
    // The first read may use the whole remaining time; when nothing comes, what was read (possibly
    // nothing) is returned, not nullopt, because the frame did go out.
    if (socket.readSome(received, Limit, int(deadline.remainingTime())) != LinkSocket::Read::Data)
        return received;
    while (received.size() < Limit) {
        const qint64 left = deadline.remainingTime();
        // Later reads wait at most the gap, so a pause of that length ends the reply.
        switch (socket.readSome(received, Limit - received.size(), int(std::min<qint64>(gap, left)))) {
        case LinkSocket::Read::Data:
            continue;
        case LinkSocket::Read::TimedOut:
            // A reply that has not ended by the time-out is no reply.
            if (left <= gap)
                return Bytes();
            return received;
        case LinkSocket::Read::Closed:
        case LinkSocket::Read::Failed:
            return received;
        }
    }
    return received;
}

quint8 LinkSession::decode(const Bytes& received, const LinkSocket& socket, const QHostAddress& peer) {
    const Reply reply = classifyReply(received);
    switch (reply.kind) {
    case ReplyKind::None:
        return 0;
    case ReplyKind::Status:
        // The monitor keeps a status reply as data and applies no status rules to it.
        if (Kind == Variant::Monitor) {
            Response = reply.data;
            return 1;
        }
        emit logLine(replyLogLine(reply));
        return applyStatus(reply.data[0]);
    case ReplyKind::Framed:
        break;
    }
    CommandError = 0;
    Response = reply.data;
    if (Kind == Variant::Full)
        emit logLine(replyLogLine(reply));
    if (const auto grant = listenerGrant(Response)) {
        ListenerID = *grant;
        // A grant of listener number 0 is recorded but starts no listener.
        if (ListenerID > 0)
            startListener(socket.localAddress(), peer);
    }
    return quint8(Response.size());
}

quint8 LinkSession::TrySend(const Bytes& Buffer, int DataSize) {
    if (DataSize <= 0 || Buffer.empty())
        return 0;
    SocketFailed = false;
    // Both flags are cleared per call, so a failure of an earlier TrySend does not end this one at
    // once.
    StopTring = false;
    const int tries = Timings.effectiveMaxSendTries();
    for (int attempt = 1;; ++attempt) {
        const quint8 result = SendCommand(Buffer, DataSize);
        if (result > 0)
            return result;
        // StopProg ends the tries only in the Full variant. Example: with three tries and no
        // reply, SendCommand runs three times with two pauses between.
        if (attempt >= tries || SocketFailed || StopTring || (Kind == Variant::Full && StopProg))
            return 0;
        Delay(Timings.RetryPause);
    }
}

bool LinkSession::TrySendAndRespect(const Bytes& Buffer, int DataSize, const Bytes& Rspct) {
    const quint8 r = TrySend(Buffer, DataSize);
    if (r == 0)
        return false;
    if (Rspct.empty()) {
        if (Kind == Variant::Monitor)
            return false;
        const QDeadlineTimer deadline(Timings.effectiveResponseTimeOut());
        // handleListenerMessage clears WaitFor on a match, which ends this loop before the
        // deadline.
        while (!WaitFor.empty()) {
            const auto message = MyHandle->take(deadline);
            if (!message)
                break;
            handleListenerMessage(*message);
        }
        return WaitFor.empty();
    }
    // Both the length and the bytes must match.
    return r == Rspct.size() && std::equal(Rspct.begin(), Rspct.end(), Response.begin(), Response.end());
}

bool LinkSession::EstablishConnection() {
    const Bytes answer(LinkHandshake::IdentifyAnswer.begin(), LinkHandshake::IdentifyAnswer.end());
    if (!TrySendAndRespect(identifyCommand(), answer))
        return false;
    const quint8 r = TrySend(registerCommand(Kind == Variant::Monitor ? RegisterMonitor : RegisterJob));
    // A grant whose listener cannot run would leave the job waiting for
    // answers that can never arrive: that is no connection.
    return r == 2 && Response[0] == Grant && Response[1] != 0 && (Hub == nullptr || ListenerRunning);
}

void LinkSession::Delay(int milliseconds) {
    const QDeadlineTimer deadline(std::max(0, milliseconds));
    // The deadline is fixed before the loop, so messages taken while waiting do not lengthen the
    // delay.
    while (const auto message = MyHandle->take(deadline))
        handleListenerMessage(*message);
}

bool LinkSession::CheckListenerAlive() {
    const quint8 r = TrySend(aliveCheckCommand(ListenerID));
    return r > 0 && isAliveAnswer(Response);
}

void LinkSession::UnregisterListener() {
    if (ListenerID == 0) {
        stopListener();
        return;
    }
    // SendCommand stops the listener because this command begins with Unregister; the number is
    // forgotten whether or not the send succeeded.
    TrySend(unregisterCommand(ListenerID));
    ListenerID = 0;
}

void LinkSession::processListenerMessages() {
    while (const auto message = MyHandle->take(QDeadlineTimer(0)))
        handleListenerMessage(*message);
}

void LinkSession::handleListenerMessage(const Bytes& message) {
    if (Kind == Variant::Monitor || message.size() < size_t(ListenerMinLength))
        return;
    // Every message long enough is logged, even when none is awaited.
    emit logLine(listenerLogLine(message));
    if (WaitFor.empty())
        return;
    const ListenerMatch match = matchListenerMessage(message, WaitFor, RelayCapture);
    if (!match.matched)
        return;
    WaitFor.clear();
    // EERead changes only when the match captured a value; otherwise it keeps its earlier value.
    if (match.captured)
        EERead = *match.captured;
}
