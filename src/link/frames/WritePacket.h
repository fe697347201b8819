#pragma once

// The write packets of the programming job and how a written packet is
// checked and recorded: the direct form (link command 01, into the connection
// device's own memory) and the bus form (a bus frame carrying device command
// 01 with an 8-bit address or 03 with a 16-bit one). Plain functions on bytes,
// shared by the verified writes and the Bootlyn script, so both agree on what
// a packet covers.
#include "common/Bytes.h"

#include <array>
#include <optional>

namespace WritePacket {

// The job builds packets in a buffer of this size; no frame limit goes above it.
inline constexpr int BufferSize = 50;

inline constexpr quint8 DirectWrite = 0x01;      // link command: write own memory
inline constexpr quint8 DirectRead = 0x00;       // link command: read own memory
inline constexpr quint8 BusFrame = 0x0A;         // link command: bus frame
inline constexpr quint8 Write8 = 0x01;           // device command: write, 8-bit address
inline constexpr quint8 Write16 = 0x03;          // device command: write, 16-bit address
inline constexpr quint8 EndOfProgramming = 0x04; // device command sent when a device is done

inline constexpr int DirectHeader = 5; // 01, address (2), count (2)
inline constexpr int Bus8Header = 8;   // 0A, target (3), length, 01, address, count
inline constexpr int Bus16Header = 9;  // 0A, target (3), length, 03, address (2), count

struct Range {
    int start = 0;
    int count = 0;
    bool operator==(const Range&) const = default;
};

// The addresses a packet writes. Nothing for a packet that is not one of the
// two forms, whose counts disagree with its length, or that writes nothing.
std::optional<Range> range(const Bytes& packet, bool direct);
// The header length of a well-formed packet's form.
int headerLength(const Bytes& packet, bool direct);

// Direct form: the read request (00 and bytes 1-4) and the reply data that
// verify it (the packet with 80 in place of 01).
Bytes directReadBack(const Bytes& packet);
Bytes directExpected(const Bytes& packet);
// Bus form: the read request at the target (device command 00 or 02) and the
// listener message that verifies it, without its To bytes: From, the read
// answer code, then address, count and the data written.
Bytes busReadBack(const Bytes& packet);
Bytes busExpected(const Bytes& packet);

// A new, empty packet for `address`: the direct header, or the bus header of
// the 8- or 16-bit form at `target`.
Bytes startPacket(bool direct, const std::array<quint8, 3>& target, int address);
// Appends one data byte, counting it in the count (and length) byte.
void appendData(Bytes& packet, bool direct, quint8 value);

} // namespace WritePacket
