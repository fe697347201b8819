#pragma once

// Plain POSIX sockets for the benchmarks' own peers: nothing of Ovira and
// nothing of Qt, so that a floor measured with them owes nothing to the code
// it bounds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace peer {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t Port = 3187; // the connection device's, and the listener's

// The system's monotonic clock in nanoseconds: the clock the benchmark reads too.
inline std::int64_t monotonicNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

class Fd {
public:
    explicit Fd(int fd = -1)
        : F(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept
        : F(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            F = other.release();
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return F; }
    bool valid() const { return F >= 0; }
    int release() {
        const int f = F;
        F = -1;
        return f;
    }
    void reset() {
        if (F >= 0)
            ::close(F);
        F = -1;
    }

private:
    int F;
};

// An IPv4 address and port; false when the text is no IPv4 address.
bool parseAddress(const std::string& text, std::uint16_t port, sockaddr_in& out);

// A listening socket on `address` (non-blocking when asked); invalid on failure.
Fd listenOn(const sockaddr_in& address, bool nonBlocking);

// A blocking connection from `from` (its port chosen at connect, as a device
// that opens a connection per message needs) to `to`; `error` is errno when
// it fails.
Fd connectFrom(const sockaddr_in& from, const sockaddr_in& to, int& error);

// Sends everything; false when the peer went away.
bool sendAll(int fd, const std::uint8_t* data, std::size_t size);

// Everything the peer sends until it closes, waiting at most `waitMs` in all.
bool readToEnd(int fd, Bytes& out, int waitMs);

// One receive of what has arrived, waiting at most `waitMs` for it.
bool readOnce(int fd, Bytes& out, int waitMs);

std::string hex(const Bytes& bytes);
bool fromHex(const std::string& text, Bytes& out);

} // namespace peer
