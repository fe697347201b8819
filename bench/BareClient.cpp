/*
 * Replays recorded requests over plain sockets, one fresh TCP connection per request: exchange
 * binds to the local address, connects, sends the frame and reads until the device closes the
 * connection. The constructor opens a listening socket on the local address at LinkPort, and after
 * each bus read awaitAnswer accepts one connection there and reads it whole. replay remembers the
 * listener number from a Register reply and writes it into later commands that name a listener, so
 * a Register must come before any of them.
 */
#include "BareClient.h"

#include "link/frames/LinkFrames.h"
#include "link/session/LinkTimings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// Caps the total wait of one readToEnd call, and the single poll in awaitAnswer for the device to
// connect.
constexpr int WaitMs = 3000;

sockaddr_in socketAddress(const QHostAddress& address, quint16 port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address.toIPv4Address());
    return a;
}

// A bus command counts as a read when its sixth byte is 0x00 or 0x02, and replay then waits for
// its answer; a command of five bytes or fewer never counts.
bool isBusRead(const Bytes& command) {
    return command.size() > 5 && command[0] == LinkFrames::Bus && (command[5] == 0x00 || command[5] == 0x02);
}

// Only a two-byte Unregister or AliveCheck is patched with the granted listener number.
bool namesListener(const Bytes& command) {
    return command.size() == 2 &&
           (command[0] == LinkFrames::Unregister || command[0] == LinkFrames::AliveCheck);
}

// Everything the peer sends until it closes, waiting at most WaitMs in all.
bool readToEnd(int fd, Bytes& out) {
    // The deadline is fixed once, so data that keeps trickling in cannot stretch the wait past
    // WaitMs in all.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
    quint8 buffer[512];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
            return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // Zero bytes means the peer closed its side, so the reply is complete.
        if (n == 0)
            return true;
        if (n < 0)
            return false;
        out.insert(out.end(), buffer, buffer + n);
    }
}

// Closes the socket on every return path of exchange and awaitAnswer; copying is deleted so that
// it is closed only once.
class Fd {
public:
    explicit Fd(int fd)
        : F(fd) {}
    ~Fd() {
        if (F >= 0)
            ::close(F);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return F; }

private:
    const int F;
};

} // namespace

BareClient::BareClient(const QHostAddress& device, quint16 port, const QHostAddress& local)
    : Device(device)
    , Port(port)
    , Local(local) {
    // SO_REUSEADDR lets the fixed port be bound again while an earlier socket on it lingers in
    // TIME_WAIT; on any failure ListenFd stays -1 and listening() reports false.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in a = socketAddress(Local, LinkPort);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 16) == 0)
        ListenFd = fd;
    else if (fd >= 0)
        ::close(fd);
}

BareClient::~BareClient() {
    if (ListenFd >= 0)
        ::close(ListenFd);
}

bool BareClient::exchange(const Bytes& frame, Bytes& reply, QString& error) const {
    const Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int on = 1;
    ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(fd.get(), IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
    // Port 0 together with IP_BIND_ADDRESS_NO_PORT fixes the outgoing address now and leaves the
    // choice of port to connect.
    const sockaddr_in from = socketAddress(Local, 0);
    const sockaddr_in to = socketAddress(Device, Port);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        error = QStringLiteral("connection refused");
        return false;
    }
    if (::send(fd.get(), frame.data(), frame.size(), MSG_NOSIGNAL) != ssize_t(frame.size())) {
        error = QStringLiteral("the request was not sent");
        return false;
    }
    // The connection device closes once it has replied.
    if (!readToEnd(fd.get(), reply)) {
        error = QStringLiteral("no whole reply");
        return false;
    }
    return true;
}

bool BareClient::awaitAnswer(QString& error) const {
    pollfd p{ListenFd, POLLIN, 0};
    if (::poll(&p, 1, WaitMs) <= 0) {
        error = QStringLiteral("a read's answer did not arrive");
        return false;
    }
    const Fd fd(::accept4(ListenFd, nullptr, nullptr, SOCK_CLOEXEC));
    Bytes message;
    if (fd.get() < 0 || !readToEnd(fd.get(), message) ||
        message.size() < size_t(LinkFrames::ListenerMinLength)) {
        error = QStringLiteral("a read's answer did not arrive whole");
        return false;
    }
    return true;
}

bool BareClient::replay(const std::vector<ConnectionDeviceSim::Request>& requests, QString& error) {
    std::optional<quint8> granted;
    for (const ConnectionDeviceSim::Request& r : requests) {
        Bytes frame = r.frame;
        if (namesListener(r.command)) {
            if (!granted) {
                error = QStringLiteral("no listener was granted");
                return false;
            }
            // The listener number is the frame's last byte.
            frame.back() = *granted;
        }
        Bytes received;
        if (!exchange(frame, received, error))
            return false;
        const LinkFrames::Reply reply = LinkFrames::classifyReply(received);
        // Any other status passes; only a missing reply or a rejected key stops the replay.
        if (reply.kind == LinkFrames::ReplyKind::None ||
            (reply.kind == LinkFrames::ReplyKind::Status &&
             LinkFrames::classifyStatus(reply.data[0]) == LinkFrames::StatusKind::KeyRejected)) {
            error = QStringLiteral("a request was refused");
            return false;
        }
        if (!r.command.empty() && r.command[0] == LinkFrames::Register) {
            granted = LinkFrames::listenerGrant(reply.data);
            if (!granted) {
                error = QStringLiteral("the registration was refused");
                return false;
            }
        }
        // Waiting here keeps the requests strictly one after another.
        if (isBusRead(r.command) && !awaitAnswer(error))
            return false;
    }
    return true;
}
