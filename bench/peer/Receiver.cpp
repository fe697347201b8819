// The floor under the listener: a bare receiver that takes every connection
// on the listener's port and counts the messages (a connection's bytes up to
// the sender's close, at least seven of them), nothing more.
//
// It says "ready" once it listens, "got N" after every 1,024th message (so
// that a slow machine is seen to move), and "done NS COUNT" once COUNT
// messages have arrived, NS on the system's monotonic clock.
#include "PeerPrograms.h"
#include "PeerSockets.h"

#include <sys/epoll.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace peer {

int runReceiver(const std::vector<std::string>& args) {
    sockaddr_in self{};
    if (args.size() != 2 || !parseAddress(args[0], Port, self))
        return 2;
    const long count = std::strtol(args[1].c_str(), nullptr, 10);
    const Fd server = listenOn(self, true);
    const Fd poller(::epoll_create1(EPOLL_CLOEXEC));
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = server.get();
    if (count < 1 || !server.valid() || !poller.valid() ||
        ::epoll_ctl(poller.get(), EPOLL_CTL_ADD, server.get(), &event) != 0) {
        std::printf("error cannot listen\n");
        std::fflush(stdout);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::unordered_map<int, std::size_t> received; // bytes so far, per open connection
    long messages = 0;
    epoll_event ready[256];
    std::uint8_t buffer[512];
    while (messages < count) {
        const int n = ::epoll_wait(poller.get(), ready, 256, -1);
        for (int i = 0; i < n; ++i) {
            const int fd = ready[i].data.fd;
            if (fd == server.get()) {
                for (;;) {
                    const int c = ::accept4(server.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                    if (c < 0)
                        break;
                    epoll_event e{};
                    e.events = EPOLLIN;
                    e.data.fd = c;
                    ::epoll_ctl(poller.get(), EPOLL_CTL_ADD, c, &e);
                    received[c] = 0;
                }
                continue;
            }
            for (;;) {
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got > 0) {
                    received[fd] += std::size_t(got);
                    continue;
                }
                if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                    break;
                if (received[fd] >= 7 && ++messages % 1024 == 0) {
                    std::printf("got %ld\n", messages);
                    std::fflush(stdout);
                }
                received.erase(fd);
                ::close(fd); // also leaves the epoll set
                break;
            }
        }
    }
    std::printf("done %lld %ld\n", static_cast<long long>(monotonicNs()), messages);
    std::fflush(stdout);
    return 0;
}

} // namespace peer
