// A minimal connection device for the benchmarks' floors: it answers the
// request frames the link defines (31 87, the access key, the command) on one
// connection each, keeps the memory of the bus devices it is told about, and
// sends the bus devices' answers to the registered listeners on a connection
// per message, as the connection device does. It models nothing else: no
// failures, no waits, one request at a time.
//
// Commands on standard input: "dump" lists every device's memory (up to the
// highest byte written) as a line of hex, then "end"; "reset" forgets the
// devices and listeners. It says "ready" once it listens.
#include "PeerPrograms.h"
#include "PeerSockets.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

namespace peer {

namespace {

// Accepted and the two error codes are sent as single bytes, without the 31 87 that framed() puts
// in front of data replies.
constexpr std::uint8_t Accepted = 0x00;
constexpr std::uint8_t CommandError = 0xFD;
constexpr std::uint8_t KeyRejected = 0xFC;
constexpr int RequestWaitMs = 3000;
constexpr std::size_t DeviceMemory = 65536; // every address the 16-bit form reaches

// Memory bytes 0–5 hold the device's six-byte ID and bytes 6–8 its group, subgroup and device
// address, as setAddress writes them. Every other byte starts as 0xFF.
struct BusDevice {
    Bytes memory = Bytes(DeviceMemory, 0xFF);
    // Starts at 9, so a dump shows the ID and the address even before any bus write.
    std::size_t used = 9; // up to the highest byte written, for the dump
};

// A registered receiver of bus traffic. Its address is the IPv4 source of the register request,
// and a monitor also gets copies of the commands sent onto the bus.
struct Listener {
    std::uint8_t id = 0;
    in_addr address{};
    bool monitor = false;
};

struct Outgoing {
    in_addr to{};
    Bytes message;
};

// Packs a bus address into 24 bits to key ByAddress: 1.1.5 becomes 0x010105.
std::uint32_t addressKey(std::uint8_t g, std::uint8_t s, std::uint8_t d) {
    return std::uint32_t(g) << 16 | std::uint32_t(s) << 8 | d;
}

// Puts the link's 31 87 in front: {A8, 03} becomes {31, 87, A8, 03}.
Bytes framed(Bytes data) {
    data.insert(data.begin(), {0x31, 0x87});
    return data;
}

class Responder {
public:
    Responder(const sockaddr_in& self, std::uint32_t key, Bytes identifyArgument, Bytes identifyAnswer)
        : Self(self)
        , Key(key)
        , IdentifyArgument(std::move(identifyArgument))
        , IdentifyAnswer(std::move(identifyAnswer)) {}

    // Polls the listening socket and standard input together with no timeout, so requests and
    // control lines are handled one at a time on this single thread. A poll error, such as a
    // signal, just polls again.
    int run() {
        const Fd server = listenOn(Self, true);
        if (!server.valid()) {
            std::printf("error cannot listen\n");
            std::fflush(stdout);
            return 1;
        }
        std::printf("ready\n");
        std::fflush(stdout);
        std::string line;
        for (;;) {
            pollfd polled[2] = {{server.get(), POLLIN, 0}, {0, POLLIN, 0}};
            if (::poll(polled, 2, -1) < 0)
                continue;
            if (polled[1].revents != 0) {
                // The end of standard input ends the program with 0.
                if (!std::getline(std::cin, line))
                    return 0;
                control(line);
            }
            if (polled[0].revents != 0)
                acceptAll(server.get());
        }
    }

private:
    void acceptAll(int server) {
        for (;;) {
            sockaddr_in peer{};
            socklen_t length = sizeof peer;
            // The listening socket is non-blocking, so accept4 fails once no connection is left
            // and the loop ends. Each accepted socket is blocking and is served to completion
            // before the next accept.
            Fd fd(::accept4(server, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC));
            if (!fd.valid())
                return;
            serve(fd, peer);
        }
    }

    void serve(Fd& fd, const sockaddr_in& peer) {
        Bytes frame;
        // Seven bytes is the least a request can be: 31 87, four key bytes and one command byte.
        // This guarantees that dispatch has a command[0] to read.
        if (!readOnce(fd.get(), frame, RequestWaitMs) || frame.size() < 7 || frame[0] != 0x31 ||
            frame[1] != 0x87)
            return; // not a request: closed without a word
        // The key bytes are big-endian: 12 34 56 78 becomes 0x12345678.
        const std::uint32_t key = std::uint32_t(frame[2]) << 24 | std::uint32_t(frame[3]) << 16 |
                                  std::uint32_t(frame[4]) << 8 | frame[5];
        std::vector<Outgoing> out;
        const Bytes reply =
            key == Key ? dispatch(Bytes(frame.begin() + 6, frame.end()), peer, out) : Bytes{KeyRejected};
        // The reply is written and the request's connection closed before any listener message
        // goes out. Failed writes are not reported.
        sendAll(fd.get(), reply.data(), reply.size());
        fd.reset();
        for (const Outgoing& o : out)
            deliver(o);
    }

    // Opens a fresh connection from Self's address to the listener at Port, writes one message,
    // and closes it when fd leaves scope. If the connect fails, the message is dropped.
    void deliver(const Outgoing& o) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(Port);
        to.sin_addr = o.to;
        int error = 0;
        const Fd fd = connectFrom(Self, to, error);
        if (fd.valid())
            sendAll(fd.get(), o.message.data(), o.message.size());
    }

    Bytes dispatch(const Bytes& command, const sockaddr_in& peer, std::vector<Outgoing>& out) {
        // command[0] is the command code and args are the bytes after it.
        const Bytes args(command.begin() + 1, command.end());
        switch (command[0]) {
        case 0x00: { // read own memory: address (2), count (2)
            if (args.size() != 4)
                return {CommandError};
            // Address and count are two bytes each, big-endian. For 00 10 00 08, 8 bytes are read
            // from 0x10, and the reply is 31 87 80, the four argument bytes, then the data.
            const std::size_t address = std::size_t(args[0]) << 8 | args[1];
            const std::size_t count = std::size_t(args[2]) << 8 | args[3];
            // Also caps a single read at 240 bytes.
            if (address + count > OwnMemory.size() || count > 240)
                return {CommandError};
            Bytes data{0x80, args[0], args[1], args[2], args[3]};
            data.insert(data.end(), OwnMemory.begin() + long(address),
                        OwnMemory.begin() + long(address + count));
            return framed(data);
        }
        case 0x01: { // write own memory: address (2), count (2), data
            if (args.size() < 4)
                return {CommandError};
            const std::size_t address = std::size_t(args[0]) << 8 | args[1];
            const std::size_t count = std::size_t(args[2]) << 8 | args[3];
            // args must hold exactly count data bytes after the four header bytes; a count of 2
            // needs 6 args.
            if (args.size() != 4 + count || address + count > OwnMemory.size())
                return {CommandError};
            std::copy(args.begin() + 4, args.end(), OwnMemory.begin() + long(address));
            return {Accepted};
        }
        case 0x02: // identification
            // The argument must match the configured bytes exactly.
            return args == IdentifyArgument ? framed(IdentifyAnswer) : Bytes{CommandError};
        // Accepted whatever its arguments.
        case 0x03:
            return {Accepted};
        case 0x0A:
            return bus(command, out);
        case 0x0C: // set the bus address of the device with this ID; a new ID joins the bus
            // Nine bytes: the six-byte ID, then group, subgroup and device.
            return args.size() == 9 ? setAddress(args) : Bytes{CommandError};
        case 0x28: { // register a listener: 00 a job, 01 a monitor
            if (args.size() != 1)
                return {CommandError};
            const std::uint8_t id = NextListener;
            // IDs run from 1 to 255 and then wrap to 1, so 0 is never handed out.
            NextListener = NextListener == 255 ? 1 : NextListener + 1;
            // A monitor when the argument is 01; any other value registers a job listener.
            Listeners.push_back({id, peer.sin_addr, args[0] == 0x01});
            return framed({0xA8, id});
        }
        case 0x2A: // unregister
            if (args.size() != 1)
                return {CommandError};
            // Removes every listener with that ID. An unknown ID is still answered with Accepted.
            std::erase_if(Listeners, [&](const Listener& l) { return l.id == args[0]; });
            return {Accepted};
        case 0x2C: { // alive check
            if (args.size() != 1)
                return {CommandError};
            const bool alive = std::any_of(Listeners.begin(), Listeners.end(),
                                           [&](const Listener& l) { return l.id == args[0]; });
            // Replies 31 87 01 when a listener with that ID exists, and 31 87 00 otherwise.
            return framed({std::uint8_t(alive ? 0x01 : 0x00)});
        }
        default:
            return {CommandError};
        }
    }

    Bytes setAddress(const Bytes& args) {
        // A device is found by comparing the first six bytes of each device's memory with the ID.
        const Bytes id(args.begin(), args.begin() + 6);
        auto found = std::find_if(Devices.begin(), Devices.end(), [&](const BusDevice& d) {
            return std::equal(id.begin(), id.end(), d.memory.begin());
        });
        if (found == Devices.end()) {
            // A new device starts with memory all 0xFF and then gets the ID. Only a reset removes
            // devices, so the indices held in ByAddress stay valid.
            Devices.emplace_back();
            found = Devices.end() - 1;
            std::copy(id.begin(), id.end(), found->memory.begin());
        } else {
            // A known device's old address key is dropped, so it answers only at its new address.
            ByAddress.erase(addressKey(found->memory[6], found->memory[7], found->memory[8]));
        }
        // Writes the three address bytes into memory bytes 6–8.
        std::copy(args.begin() + 6, args.end(), found->memory.begin() + 6);
        // If another device already held this address, the map now points at this one.
        ByAddress[addressKey(args[6], args[7], args[8])] = std::size_t(found - Devices.begin());
        return {Accepted};
    }

    // 0A, group, subgroup, device, length, device command, arguments.
    Bytes bus(const Bytes& command, std::vector<Outgoing>& out) {
        // The length byte counts the device-command bytes. For 0A 01 01 05 03 00 10 04 the length
        // is 3 and the size is 5+3=8. A size of at least 6 guarantees a non-empty device command.
        if (command.size() < 6 || command.size() != std::size_t(5 + command[4]))
            return {CommandError};
        const Bytes deviceCommand(command.begin() + 5, command.end());
        // Monitors get every well-formed bus command, with the target as destination and a zero
        // source, before any device is looked up.
        toListeners({command[1], command[2], command[3], 0, 0, 0}, deviceCommand, true, out);
        const auto found = ByAddress.find(addressKey(command[1], command[2], command[3]));
        // With no device at that address, the command is still accepted.
        if (found == ByAddress.end())
            return {Accepted}; // nobody on the bus answers
        BusDevice& device = Devices[found->second];
        Bytes answer;
        // Only answered reads are forwarded, to every listener, with a zero destination and the
        // device as source.
        if (handle(device, deviceCommand, answer))
            toListeners({0, 0, 0, command[1], command[2], command[3]}, answer, false, out);
        return {Accepted};
    }

    // Reads (00, 02) are answered; writes (01, 03) land; 04 and the rest are taken.
    static bool handle(BusDevice& device, const Bytes& command, Bytes& answer) {
        const std::uint8_t code = command[0];
        if (code > 0x03)
            return false;
        // Codes 00 and 01 take a one-byte address; 02 and 03 take a two-byte big-endian one.
        const std::size_t addressBytes = code == 0x00 || code == 0x01 ? 1 : 2;
        if (command.size() < 2 + addressBytes)
            return false;
        const std::size_t address =
            addressBytes == 1 ? command[1] : std::size_t(command[1]) << 8 | command[2];
        // For 02 01 00 04, 4 bytes are read at 0x100, and the answer is 82 01 00 04 followed by
        // those bytes.
        const std::size_t count = command[1 + addressBytes];
        // Only the two-byte form can reach past the end: address 0xFFFF with count 2 is rejected.
        if (address + count > device.memory.size())
            return false;
        if (code == 0x00 || code == 0x02) {
            if (command.size() != 2 + addressBytes)
                return false;
            answer.assign(command.begin(), command.end());
            // The answer echoes the command with 0x80 added to its code.
            answer[0] = std::uint8_t(code + 0x80);
            answer.insert(answer.end(), device.memory.begin() + long(address),
                          device.memory.begin() + long(address + count));
            return true;
        }
        if (command.size() != 2 + addressBytes + count)
            return false;
        std::copy(command.begin() + long(2 + addressBytes), command.end(),
                  device.memory.begin() + long(address));
        // Writing 3 bytes at 0x20 raises used to at least 0x23.
        device.used = std::max(device.used, address + count);
        // Writes return false, so nothing is sent to listeners for them.
        return false;
    }

    // A computer gets each message once, however many listeners it registered.
    void toListeners(const Bytes& header, const Bytes& body, bool monitorsOnly,
                     std::vector<Outgoing>& out) const {
        Bytes message = header;
        message.insert(message.end(), body.begin(), body.end());
        // Duplicates are checked only among the messages this call adds. A computer can therefore
        // get both the command copy and the answer.
        const std::size_t first = out.size();
        for (const Listener& l : Listeners) {
            if (monitorsOnly && !l.monitor)
                continue;
            // Listeners are compared by IPv4 address only.
            if (std::none_of(out.begin() + long(first), out.end(),
                             [&](const Outgoing& o) { return o.to.s_addr == l.address.s_addr; }))
                out.push_back({l.address, message});
        }
    }

    void control(const std::string& line) {
        if (line == "dump") {
            for (const BusDevice& d : Devices)
                std::printf("%s\n", hex(Bytes(d.memory.begin(), d.memory.begin() + long(d.used))).c_str());
            std::printf("end\n");
        } else if (line == "reset") {
            // OwnMemory and NextListener survive a reset.
            Devices.clear();
            ByAddress.clear();
            Listeners.clear();
            std::printf("ok\n");
        }
        // Any other line prints nothing.
        std::fflush(stdout);
    }

    // The listening address, which is also the source address of deliveries.
    const sockaddr_in Self;
    const std::uint32_t Key;
    const Bytes IdentifyArgument;
    const Bytes IdentifyAnswer;
    // The connection device's own 1,024 bytes, reached by commands 00 and 01. A reset does not
    // clear them.
    Bytes OwnMemory = Bytes(1024, 0xFF);
    std::vector<BusDevice> Devices;
    // Maps addressKey to an index into Devices.
    std::map<std::uint32_t, std::size_t> ByAddress;
    std::vector<Listener> Listeners;
    std::uint8_t NextListener = 1;
};

} // namespace

// Expects the address, the key in hex, and the identify argument and answer as hex bytes. A wrong
// argument count, a bad address or bad hex returns 2.
int runResponder(const std::vector<std::string>& args) {
    sockaddr_in self{};
    Bytes identifyArgument, identifyAnswer;
    if (args.size() != 4 || !parseAddress(args[0], Port, self) || !fromHex(args[2], identifyArgument) ||
        !fromHex(args[3], identifyAnswer))
        return 2;
    // The key is parsed in base 16, so "1A2B3C4D" becomes 0x1A2B3C4D.
    const std::uint32_t key = std::uint32_t(std::strtoul(args[1].c_str(), nullptr, 16));
    return Responder(self, key, identifyArgument, identifyAnswer).run();
}

} // namespace peer
