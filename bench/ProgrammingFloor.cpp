/*
 * Builds the request sequence that programs a list of devices through a connection device, and
 * replays it as a client. Each request goes out on its own connection from a fixed local address,
 * and its reply is checked byte for byte. Where an answer is expected, the client waits for a
 * separate connection to its own listener that carries it. The sequence opens with an identify
 * request and a listener grant and ends by naming the granted listener, so run must meet the grant
 * first.
 */
#include "ProgrammingFloor.h"

#include <poll.h>

#include <algorithm>

namespace floorclient {

namespace {

constexpr std::uint8_t Bus = 0x0A;
constexpr std::uint8_t Finish = 0x04;
constexpr int ProgrammerBuffer = 35; // the external programmer's
constexpr int WaitMs = 3000;

const Bytes Accepted{0x00};

// Reads image bytes 6 to 8, so the image needs at least nine bytes; for {0x01, Finish} the frame
// is seven bytes with length byte 2.
Bytes busFrame(const Bytes& image, const Bytes& deviceCommand) {
    // Made whole at once: GCC 12 at -O3 takes an insert after a five-byte
    // start for a write out of bounds.
    Bytes frame(5 + deviceCommand.size());
    frame[0] = Bus;
    frame[1] = image[6];
    frame[2] = image[7];
    frame[3] = image[8];
    frame[4] = std::uint8_t(deviceCommand.size());
    std::copy(deviceCommand.begin(), deviceCommand.end(), frame.begin() + 5);
    return frame;
}

// One write packet of bytes [first, first + count) and its read-back.
void writeAndVerify(const Bytes& image, std::size_t first, std::size_t count, std::vector<Request>& out) {
    // From address 0x100 on, the address takes two bytes and the header grows by one, matching the
    // 9-byte header in the packet loop.
    const bool wide = first > 0xFF;
    Bytes write = wide ? Bytes{0x03, std::uint8_t(first >> 8), std::uint8_t(first), std::uint8_t(count)}
                       : Bytes{0x01, std::uint8_t(first), std::uint8_t(count)};
    Bytes read = write;
    read[0] = wide ? 0x02 : 0x00;
    write.insert(write.end(), image.begin() + long(first), image.begin() + long(first + count));
    // The answer expected at the listener: image bytes 6 to 8, the read's first byte plus 0x80,
    // the rest of the read header, then the same data. For first 9 and count 12 that is i6 i7 i8
    // 0x80 0x09 0x0C and twelve data bytes.
    Bytes answer{image[6], image[7], image[8], std::uint8_t(read[0] + 0x80)};
    answer.insert(answer.end(), read.begin() + 1, read.end());
    answer.insert(answer.end(), image.begin() + long(first), image.begin() + long(first + count));
    out.push_back({busFrame(image, write), Accepted, {}});
    out.push_back({busFrame(image, read), Accepted, answer});
}

} // namespace

std::vector<Request> programmingRequests(const std::vector<Device>& devices, const Bytes& identifyArgument,
                                         const Bytes& identifyAnswer) {
    std::vector<Request> out;
    Bytes identify{0x02};
    identify.insert(identify.end(), identifyArgument.begin(), identifyArgument.end());
    out.push_back({identify, identifyAnswer, {}});
    // The grant request: its reply is not compared, only checked for a granted listener number.
    out.push_back({{0x28, 0x00}, {}, {}, true});
    for (const Device& d : devices) {
        const Bytes& image = d.image;
        Bytes setAddress{0x0C};
        // Image bytes 0 to 8 go with the address, so the packets start at byte 9.
        setAddress.insert(setAddress.end(), image.begin(), image.begin() + 9);
        out.push_back({setAddress, Accepted, {}});
        out.push_back({busFrame(image, {0x01, Finish}), Accepted, {}});
        // A packet is the bus form's header (8 bytes, 9 from address 0x100 on)
        // and its data; it may be as long as the smallest of the three buffers
        // plus 5, and carries one data byte at least. It ends where the
        // address form changes and at the end of the image.
        const int limit = std::min({d.maxWriteAtOnce + 3, d.bufferSize, ProgrammerBuffer}) + 5;
        // For example, maxWriteAtOnce 12 and bufferSize 40 give a limit of min(15, 40, 35) + 5 =
        // 20, so packets below 0x100 carry 12 data bytes and those above carry 11.
        std::size_t first = 9;
        while (first < image.size()) {
            const int header = first > 0xFF ? 9 : 8;
            std::size_t count = std::size_t(std::max(1, limit - header));
            count = std::min(count, image.size() - first);
            if (first <= 0xFF)
                count = std::min(count, 0x100 - first);
            writeAndVerify(image, first, count, out);
            first += count;
        }
        out.push_back({busFrame(image, {0x01, Finish}), Accepted, {}});
    }
    // Its last byte is replaced in run by the listener number the grant returned.
    out.push_back({{0x2A, 0x00}, Accepted, {}, false, true});
    return out;
}

double demandedWaitsMs(const std::vector<Request>& requests, const Waits& waits) {
    double ms = 0;
    for (const Request& r : requests) {
        const Bytes& c = r.command;
        // Each address request adds afterAddressMs. Only write packets add afterWriteMs: read
        // packets start 0x00 or 0x02, and the Finish frames carry length 2, so neither passes the
        // test.
        if (c[0] == 0x0C)
            ms += waits.afterAddressMs;
        else if (c[0] == Bus && c.size() > 5 && (c[5] == 0x01 || c[5] == 0x03) && c[4] > 2)
            ms += waits.afterWriteMs;
    }
    return ms;
}

Client::Client(const QString& device, const QString& local, std::uint32_t accessKey)
    : Key(accessKey) {
    // The listener is opened only when both addresses parse.
    if (peer::parseAddress(device.toStdString(), peer::Port, Device) &&
        peer::parseAddress(local.toStdString(), peer::Port, Local))
        Listener = peer::listenOn(Local, false);
}

bool Client::run(const std::vector<Request>& requests, QString& error) {
    std::uint8_t listener = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request& r = requests[i];
        // The access key follows the two leading bytes, highest byte first: 0x12345678 goes out as
        // 12 34 56 78.
        Bytes frame{0x31,
                    0x87,
                    std::uint8_t(Key >> 24),
                    std::uint8_t(Key >> 16),
                    std::uint8_t(Key >> 8),
                    std::uint8_t(Key)};
        frame.insert(frame.end(), r.command.begin(), r.command.end());
        if (r.namesListener)
            frame.back() = listener;
        int connectError = 0;
        peer::Fd fd = peer::connectFrom(Local, Device, connectError);
        Bytes reply;
        if (!fd.valid() || !peer::sendAll(fd.get(), frame.data(), frame.size()) ||
            !peer::readToEnd(fd.get(), reply, WaitMs)) {
            error = QStringLiteral("request %1: no reply").arg(i);
            return false;
        }
        // The request's connection is closed before any answer connection is accepted.
        fd.reset();
        // A status reply is one byte; a framed one begins 31 87.
        const Bytes data = reply.size() >= 3 && reply[0] == 0x31 && reply[1] == 0x87
                               ? Bytes(reply.begin() + 2, reply.end())
                               : reply;
        if (r.grantsListener) {
            // A grant is exactly two bytes with a non-zero listener number.
            if (data.size() != 2 || data[0] != 0xA8 || data[1] == 0) {
                error = QStringLiteral("request %1: no listener granted").arg(i);
                return false;
            }
            listener = data[1];
        } else if (data != r.reply) {
            error =
                QStringLiteral("request %1: reply %2").arg(i).arg(QString::fromStdString(peer::hex(reply)));
            return false;
        }
        if (r.answer.empty())
            continue;
        // Waits up to WaitMs for the answer's connection. Its first three bytes are not compared,
        // only the rest against the expected answer.
        pollfd p{Listener.get(), POLLIN, 0};
        Bytes message;
        const peer::Fd answer(
            ::poll(&p, 1, WaitMs) > 0 ? ::accept4(Listener.get(), nullptr, nullptr, SOCK_CLOEXEC) : -1);
        if (!answer.valid() || !peer::readToEnd(answer.get(), message, WaitMs) || message.size() < 3 ||
            !std::equal(message.begin() + 3, message.end(), r.answer.begin(), r.answer.end())) {
            error = QStringLiteral("request %1: the answer did not come").arg(i);
            return false;
        }
    }
    return true;
}

} // namespace floorclient
