// ovira-bench-peer: the benchmarks' own peers on the link, in plain sockets:
// a minimal connection device, a sender of bus messages and a bare receiver.
#include "PeerPrograms.h"

#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (std::strcmp(argv[1], "respond") == 0)
        return peer::runResponder(args);
    if (std::strcmp(argv[1], "send") == 0)
        return peer::runSender(args);
    if (std::strcmp(argv[1], "receive") == 0)
        return peer::runReceiver(args);
    return 2;
}
