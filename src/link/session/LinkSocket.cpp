#include "link/session/LinkSocket.h"

#include "link/session/SocketAddress.h"

#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

namespace {

// Whether another attempt may mend a failed connect: a refused, reset or timed
// out connection, or a host that cannot be reached just now; not a network
// that is not there, a forbidden or unusable address.
LinkSocket::Connect connectFailure(int error) {
    switch (error) {
    case ENETUNREACH:
    case EACCES:
    case EPERM:
    case EAFNOSUPPORT:
    case EADDRNOTAVAIL:
    case EBADF:
    case EFAULT:
    case ENOTSOCK:
        return LinkSocket::Connect::Fatal;
    default:
        return LinkSocket::Connect::Retry;
    }
}

int remainingMs(const QDeadlineTimer& deadline) {
    const qint64 left = deadline.remainingTime();
    return left < 0 ? -1 : int(std::min<qint64>(left, 1 << 30));
}

} // namespace

bool LinkSocket::waitFor(short events, const QDeadlineTimer& deadline, short* happened) const {
    for (;;) {
        pollfd p{Fd.get(), events, 0};
        const int n = ::poll(&p, 1, remainingMs(deadline));
        if (n > 0) {
            if (happened)
                *happened = p.revents;
            return true;
        }
        if (n == 0 || errno != EINTR)
            return false;
    }
}

LinkSocket::Connect LinkSocket::connectTo(const QHostAddress& local, const QHostAddress& peer, quint16 port,
                                          const QDeadlineTimer& deadline) {
    sockaddr_storage to{};
    const socklen_t toLength = toSockaddr(peer, port, to);
    if (Fd.valid() || toLength == 0)
        return Connect::Fatal;
    Fd.reset(::socket(to.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!Fd.valid())
        return Connect::Fatal;
    // No TCP_NODELAY: a request is one send on a new connection, and the first
    // segment of a connection never waits for an acknowledgement.
    const int on = 1;
    if (!local.isNull()) {
        // The port is chosen at connect, knowing the peer: chosen at bind, it
        // may pair with a connection of a moment ago that is still closing,
        // and the device would let the new one wait.
        ::setsockopt(Fd.get(), IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
        sockaddr_storage from{};
        const socklen_t fromLength = toSockaddr(local, 0, from);
        if (fromLength == 0 || from.ss_family != to.ss_family ||
            ::bind(Fd.get(), reinterpret_cast<const sockaddr*>(&from), fromLength) != 0)
            return Connect::Fatal;
    }
    if (::connect(Fd.get(), reinterpret_cast<const sockaddr*>(&to), toLength) == 0)
        return Connect::Connected;
    if (errno != EINPROGRESS && errno != EINTR)
        return connectFailure(errno);
    short happened = 0;
    if (!waitFor(POLLOUT, deadline, &happened))
        return Connect::Retry; // timed out
    // Writable without an error or a hang-up: the connection stands.
    if ((happened & (POLLERR | POLLHUP)) == 0)
        return Connect::Connected;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(Fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return Connect::Retry;
    return error == 0 ? Connect::Connected : connectFailure(error);
}

bool LinkSocket::writeAll(const Bytes& data, const QDeadlineTimer& deadline) {
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(Fd.get(), data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (!waitFor(POLLOUT, deadline))
            return false;
    }
    return true;
}

LinkSocket::Read LinkSocket::readSome(Bytes& out, size_t max, int waitMs) {
    if (max == 0)
        return Read::Data;
    const QDeadlineTimer deadline(std::max(0, waitMs));
    quint8 buffer[512];
    for (;;) {
        // Waiting first: a reply is rarely there before we ask.
        if (!waitFor(POLLIN, deadline))
            return Read::TimedOut;
        const ssize_t n = ::recv(Fd.get(), buffer, std::min(max, sizeof buffer), 0);
        if (n > 0) {
            out.insert(out.end(), buffer, buffer + n);
            return Read::Data;
        }
        if (n == 0)
            return Read::Closed;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return Read::Failed;
    }
}

QHostAddress LinkSocket::localAddress() const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (!Fd.valid() || ::getsockname(Fd.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    return fromSockaddr(address);
}
