/*
 * Reads and builds the write packets of both forms. range decodes the start address and count and
 * checks them against the packet's length. The read-back and expected builders turn a written
 * packet into the read that verifies it and the answer that read should bring. startPacket and
 * appendData build a packet byte by byte, keeping its count and length bytes current.
 */
#include "link/frames/WritePacket.h"

namespace WritePacket {

std::optional<Range> range(const Bytes& packet, bool direct) {
    const int n = int(packet.size());
    Range r;
    if (direct) {
        if (n < DirectHeader || packet[0] != DirectWrite)
            return std::nullopt;
        // Address and count are big-endian.
        r.start = (packet[1] << 8) | packet[2];
        r.count = (packet[3] << 8) | packet[4];
        if (n != DirectHeader + r.count)
            return std::nullopt;
    } else {
        // Byte 4 counts the bytes after it, so it must be n - 5.
        if (n < Bus8Header || packet[0] != BusFrame || packet[4] != n - 5)
            return std::nullopt;
        if (packet[5] == Write8) {
            r.start = packet[6];
            r.count = packet[7];
            // For example, 0A t t t 05 01 20 02 xx yy is 10 bytes and writes start 0x20, count 2.
            if (n != Bus8Header + r.count)
                return std::nullopt;
        } else if (packet[5] == Write16 && n >= Bus16Header) {
            r.start = (packet[6] << 8) | packet[7];
            r.count = packet[8];
            if (n != Bus16Header + r.count)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // A packet with a matching header but no data covers nothing.
    if (r.count == 0)
        return std::nullopt;
    return r;
}

int headerLength(const Bytes& packet, bool direct) {
    if (direct)
        return DirectHeader;
    return packet.size() > 5 && packet[5] == Write16 ? Bus16Header : Bus8Header;
}

// Bytes 1 to 4 are read without a length check, so the packet must be well-formed.
Bytes directReadBack(const Bytes& packet) {
    return {DirectRead, packet[1], packet[2], packet[3], packet[4]};
}

Bytes directExpected(const Bytes& packet) {
    Bytes expected = packet;
    expected[0] = 0x80;
    return expected;
}

Bytes busReadBack(const Bytes& packet) {
    // Read with the form the packet wrote with: 00 (address, count) or
    // 02 (address high, address low, count).
    if (packet[5] == Write8)
        return {BusFrame, packet[1], packet[2], packet[3], 0x03, 0x00, packet[6], packet[7]};
    return {BusFrame, packet[1], packet[2], packet[3], 0x04, 0x02, packet[6], packet[7], packet[8]};
}

Bytes busExpected(const Bytes& packet) {
    Bytes expected;
    expected.reserve(packet.size() - 2);
    expected.push_back(packet[1]);
    expected.push_back(packet[2]);
    expected.push_back(packet[3]);
    // 01 + 7F = 80 and 03 + 7F = 82: the answer codes of the reads 00 and 02 that busReadBack
    // sends.
    expected.push_back(quint8(packet[5] + 0x7F));
    for (size_t i = 6; i < packet.size(); ++i)
        expected.push_back(packet[i]);
    return expected;
}

Bytes startPacket(bool direct, const std::array<quint8, 3>& target, int address) {
    const quint8 high = quint8(address >> 8);
    const quint8 low = quint8(address);
    if (direct)
        return {DirectWrite, high, low, 0x00, 0x00};
    // Address 0xFF takes the 8-bit form; 0x100 and above take the 16-bit one.
    if (address < 0x100)
        return {BusFrame, target[0], target[1], target[2], 0x03, Write8, low, 0x00};
    return {BusFrame, target[0], target[1], target[2], 0x04, Write16, high, low, 0x00};
}

void appendData(Bytes& packet, bool direct, quint8 value) {
    if (direct) {
        ++packet[4];
    } else {
        ++packet[4];
        // The count byte is index 7 in the 8-bit form and index 8 in the 16-bit one; byte 4 is the
        // bus length.
        ++packet[packet[5] == Write8 ? 7 : 8];
    }
    packet.push_back(value);
}

} // namespace WritePacket
