/*
 * Checks how write packets are parsed and built: the range a packet writes, the read-back request
 * and expected answer derived from it, and the bytes produced by starting a packet and appending
 * data. Direct packets are 01, a two-byte address, a two-byte count, then data. Bus packets wrap
 * device command 01 with an 8-bit address, or 03 with a 16-bit one, inside 0A.
 */
#include "link/ProgTestProject.h"

#include "link/frames/WritePacket.h"

#include <gtest/gtest.h>

using namespace progtest;

// Reading back turns 01 into 00 and keeps the range. The expected answer is 80 plus the written
// data. Bus reads use device command 00 for 8-bit addresses and 02 for 16-bit ones, and answers
// start with the sender, then 80 or 82.
TEST(WritePacket, ReadBackRequestsAndExpectedAnswers) {
    const Bytes direct = hexBytes("0100060003AABBCC");
    EXPECT_EQ(WritePacket::range(direct, true), (WritePacket::Range{6, 3}));
    EXPECT_EQ(WritePacket::directReadBack(direct), hexBytes("0000060003"));
    EXPECT_EQ(WritePacket::directExpected(direct), hexBytes("8000060003AABBCC"));

    const Bytes bus8 = hexBytes("0A01020305012002AABB");
    EXPECT_EQ(WritePacket::range(bus8, false), (WritePacket::Range{0x20, 2}));
    EXPECT_EQ(WritePacket::busReadBack(bus8), hexBytes("0A01020303002002"));
    EXPECT_EQ(WritePacket::busExpected(bus8), hexBytes("010203802002AABB"));

    const Bytes bus16 = hexBytes("0A0102030503012001 55");
    EXPECT_EQ(WritePacket::range(bus16, false), (WritePacket::Range{0x120, 1}));
    EXPECT_EQ(WritePacket::busReadBack(bus16), hexBytes("0A0102030402012001"));
    EXPECT_EQ(WritePacket::busExpected(bus16), hexBytes("0102038201200155"));
}

TEST(WritePacket, MalformedPacketsHaveNoRange) {
    struct Case {
        const char* hex;
        bool direct;
    };
    const Case cases[] = {
        {"", false},
        {"0A010203030400 00", false},    // device command 04
        {"0A01020305012003AABB", false}, // count says 3, two bytes follow
        {"0A01020306012002AABB", false}, // length byte disagrees
        {"0A0102030301 2000", false},    // writes nothing
        {"0100060004AABBCC", true},      // count says 4
        {"0A01020305012002AABB", true},  // a bus packet is not direct
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WritePacket::range(hexBytes(c.hex), c.direct).has_value()) << c.hex;
}

// 0xFF still fits the 8-bit form, while 0x100 switches to 03 with two address bytes. Each
// appendData raises the count and the length byte, so 03 01 00 02 22 33 gives length 06. Nine
// header bytes precede the data.
TEST(WritePacket, BuildingCountsEveryByteAndPicksTheAddressForm) {
    Bytes p8 = WritePacket::startPacket(false, {1, 2, 3}, 0xFF);
    WritePacket::appendData(p8, false, 0x11);
    EXPECT_EQ(p8, hexBytes("0A0102030401FF0111"));
    Bytes p16 = WritePacket::startPacket(false, {1, 2, 3}, 0x100);
    WritePacket::appendData(p16, false, 0x22);
    WritePacket::appendData(p16, false, 0x33);
    EXPECT_EQ(p16, hexBytes("0A010203060301000222 33"));
    Bytes d = WritePacket::startPacket(true, {1, 2, 3}, 0x0106);
    WritePacket::appendData(d, true, 0x44);
    EXPECT_EQ(d, hexBytes("010106000144"));
    EXPECT_EQ(WritePacket::headerLength(p16, false), 9);
}
