/*
 * Wraps plain POSIX IPv4 TCP calls for the peer programs: parsing an address, opening a listener,
 * connecting from a chosen local address, writing a whole buffer, reading with a time limit, and
 * hex text. Sockets come back as Fd owners that close on destruction, and failures come back as an
 * invalid Fd or false rather than as exceptions. readToEnd spreads one overall deadline over many
 * polls through leftMs, while readOnce waits a single time.
 */
#include "PeerSockets.h"

#include <cerrno>
#include <chrono>
#include <poll.h>

namespace peer {

namespace {

// Milliseconds left until the deadline, clamped to 0 once it has passed, so poll returns at once
// instead of getting a negative timeout, which it takes as "wait forever".
int leftMs(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : int(left.count());
}

} // namespace

bool parseAddress(const std::string& text, std::uint16_t port, sockaddr_in& out) {
    out = sockaddr_in{};
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    // inet_pton returns 1 only for valid dotted IPv4 text, and 0 or -1 otherwise.
    return ::inet_pton(AF_INET, text.c_str(), &out.sin_addr) == 1;
}

Fd listenOn(const sockaddr_in& address, bool nonBlocking) {
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0));
    const int on = 1;
    // If any step fails, an invalid Fd is returned and the local fd closes the half-made socket.
    // SO_REUSEADDR lets a restarted peer bind the port while old connections still linger.
    if (!fd.valid() || ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd.get(), SOMAXCONN) != 0)
        return Fd();
    return fd;
}

Fd connectFrom(const sockaddr_in& from, const sockaddr_in& to, int& error) {
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int on = 1;
    sockaddr_in local = from;
    // With port 0 and IP_BIND_ADDRESS_NO_PORT, bind fixes only the source address, and the port is
    // chosen at connect time.
    local.sin_port = 0;
    if (!fd.valid() || ::setsockopt(fd.get(), IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on) != 0 ||
        ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        error = errno;
        return Fd();
    }
    // Only EINTR is retried; any other errno is handed back through `error`.
    while (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        if (errno != EINTR) {
            error = errno;
            return Fd();
        }
    }
    error = 0;
    return fd;
}

bool sendAll(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t sent = 0;
    while (sent < size) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. The send fails instead, and false
        // is returned.
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

bool readToEnd(int fd, Bytes& out, int waitMs) {
    // One deadline covers the whole read. With waitMs 3000 and 2000 ms already spent in earlier
    // polls, the next poll waits at most 1000 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::uint8_t buffer[512];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, leftMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // A recv of 0 is the peer's orderly close and the only successful exit. On a timeout or an
        // error, false is returned and the bytes read so far stay in out.
        if (n == 0)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        out.insert(out.end(), buffer, buffer + n);
    }
}

bool readOnce(int fd, Bytes& out, int waitMs) {
    pollfd p{fd, POLLIN, 0};
    // A timeout (0) and a poll error both give false; EINTR is not retried here.
    if (::poll(&p, 1, waitMs) <= 0)
        return false;
    std::uint8_t buffer[600];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return false;
    // Replaces out's contents. Bytes beyond the 600 read here stay in the socket.
    out.assign(buffer, buffer + n);
    return true;
}

std::string hex(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        // Uppercase digits, high nibble first: 0x3A becomes "3A".
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

bool fromHex(const std::string& text, Bytes& out) {
    auto value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    // Both letter cases are accepted. On a bad digit, out keeps the bytes parsed before it.
    out.clear();
    if (text.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = value(text[i]);
        const int low = value(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(std::uint8_t(high << 4 | low));
    }
    return true;
}

} // namespace peer
