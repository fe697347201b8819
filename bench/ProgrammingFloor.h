#pragma once

// The floor under a programming job: the requests that programming a set of
// bus devices takes, made here from the images and the protocol's rules (not
// recorded from the job), and a plain POSIX-socket client that sends them,
// one connection each, waiting only for each reply and, after a read-back,
// for its answer on its own listener socket, as any client must.
//
// The requests are those of the external programmer with every byte written
// ("Only program changes." off): the identification and the registration;
// for each device its address set by its ID, the device command 04, its
// bytes 9 to the end in write packets as long as the frame limit allows
// (each followed by its read-back), the device command 04 again; the
// unregistration. The images hold no event records (nothing to zero first)
// and their definitions list no command 1 (no ID read-back).
#include "peer/PeerSockets.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace floorclient {

using peer::Bytes;

struct Device {
    Bytes image;            // the whole image: ID, bus address, the rest
    int bufferSize = 0;     // its receive buffer (tvnwBufferSize)
    int maxWriteAtOnce = 1; // its definition's MaxWrEEBytesAtOnce
};

struct Request {
    Bytes command;               // the command bytes of the frame
    Bytes reply;                 // the reply data it must bring (the status reply 00 as 00)
    Bytes answer;                // the listener message it must bring, without its To bytes; none when empty
    bool grantsListener = false; // its reply names the listener number
    bool namesListener = false;  // its last byte is that number
};

// The waits the protocol demands of these requests, in ms: after a write
// before its read-back (750 in all), after a new address before the device
// answers (750).
struct Waits {
    double afterWriteMs = 750;
    double afterAddressMs = 750;
};

std::vector<Request> programmingRequests(const std::vector<Device>& devices, const Bytes& identifyArgument,
                                         const Bytes& identifyAnswer);
double demandedWaitsMs(const std::vector<Request>& requests, const Waits& waits = {});

class Client {
public:
    // Listens for answers on `local`, port 3187; sends to `device`, port 3187.
    Client(const QString& device, const QString& local, std::uint32_t accessKey);
    bool listening() const { return Listener.valid(); }
    // False when a connection, a reply or an answer did not come or differed
    // (`error` says which).
    bool run(const std::vector<Request>& requests, QString& error);

private:
    sockaddr_in Device{};
    sockaddr_in Local{};
    std::uint32_t Key = 0;
    peer::Fd Listener;
};

} // namespace floorclient
