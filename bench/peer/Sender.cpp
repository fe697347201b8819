// The benchmarks' own sender of bus messages: it stands for a connection
// device on a busy bus and pushes messages at a listener as fast as the
// listener takes them, each on a connection of its own that it closes once
// the message is written, as the connection device does.
//
// It waits for "go" on standard input, then says "start NS", sends, and says
// "sent NS HEX UNSENT" with the last message and the number of messages whose
// connection the listener's end had closed before they could be written; NS
// on the system's monotonic clock.
#include "PeerPrograms.h"
#include "PeerSockets.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace peer {

namespace {

// Message n among 64 lamps at 1.1.1 to 1.1.64: a command, a response, a
// broadcast and a device-to-device command in turn, each carrying n so that
// no two are alike.
Bytes busMessage(std::uint32_t n) {
    const std::uint8_t a = std::uint8_t(1 + n % 64);
    const std::uint8_t b = std::uint8_t(1 + (n / 64) % 64);
    const std::uint8_t n0 = std::uint8_t(n), n1 = std::uint8_t(n >> 8), n2 = std::uint8_t(n >> 16);
    switch (n % 4) {
    case 0:
        return {1, 1, a, 0, 0, 0, std::uint8_t(0x20 + n % 8), n2, n1, n0};
    case 1:
        return {0, 0, 0, 1, 1, a, std::uint8_t(0xA0 + n % 8), n2, n1, n0, 0x55};
    case 2:
        return {0, 0, 0, 1, 1, a, std::uint8_t(0x0A + n % 10), n1, n0};
    default:
        return {1, 1, b, 1, 1, a, 0x30, std::uint8_t(n >> 24), n2, n1, n0, 1, 2, 3, 4};
    }
}

} // namespace

int runSender(const std::vector<std::string>& args) {
    sockaddr_in from{}, to{};
    if (args.size() != 3 || !parseAddress(args[0], 0, from) || !parseAddress(args[1], Port, to))
        return 2;
    const long count = std::strtol(args[2].c_str(), nullptr, 10);
    std::string line;
    if (count < 1 || !std::getline(std::cin, line) || line != "go")
        return 2;
    std::printf("start %lld\n", static_cast<long long>(monotonicNs()));
    std::fflush(stdout);
    Bytes message;
    long unsent = 0;
    for (long n = 0; n < count; ++n) {
        message = busMessage(std::uint32_t(n));
        for (;;) {
            int error = 0;
            const Fd fd = connectFrom(from, to, error);
            if (fd.valid()) {
                if (!sendAll(fd.get(), message.data(), message.size()))
                    ++unsent;
                break;
            }
            // Every local port is still closing from the last second's
            // connections: a real device waits for one as well.
            if (error != EADDRNOTAVAIL && error != EAGAIN) {
                std::printf("error connect %d\n", error);
                std::fflush(stdout);
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::printf("sent %lld %s %ld\n", static_cast<long long>(monotonicNs()), hex(message).c_str(), unsent);
    std::fflush(stdout);
    return 0;
}

} // namespace peer
