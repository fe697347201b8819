/*
 * Checks SendFrame::readData and SendFrame::build. readData takes hex digit pairs from typed text,
 * skips other characters and stops at MaxData bytes. build lays out a frame as a fixed first byte,
 * the three address bytes, a length counting the code and the data, the code, then the data. The
 * data are padded with zeros up to the entry's minimum and cut at its maximum and at MaxLength.
 */
#include "link/monitor/SendFrame.h"

#include "link/monitor/SendCommandList.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

namespace {

TEST(SendFrame, BuildsTheBusFrameOfEachCase) {
    struct Case {
        const char* what;
        SendEntry entry;
        QString data;
        Bytes frame;
    };
    // SendEntry fields here: name, minimum data size, maximum data size, address, code.
    const SendEntry two{"", 2, 2, {1, 2, 3}, 0x21};
    const SendEntry upToFour{"", 0, 4, {1, 2, 3}, 0x22};
    const SendEntry anyTwo{"", 0, 2, {1, 2, 3}, 0x23};
    const SendEntry scene{"", 0, 0, {0, 0, 0}, 0x0C};
    const SendEntry inverted{"", 4, 2, {1, 2, 3}, 0x24};
    const SendEntry huge{"", 0, 255, {1, 2, 3}, 0x25};
    // The length byte 0x5F is 95: the code plus 94 data bytes, which with the five bytes before it
    // fill MaxLength.
    const Bytes full = [] {
        Bytes f = hexBytes("0A010203 5F 25");
        f.resize(SendFrame::MaxLength, 0x77);
        return f;
    }();
    const Case cases[] = {
        {"no data typed: zeros up to the minimum", two, "", hexBytes("0A010203 03 21 0000")},
        {"more than the maximum is cut", upToFour, "11 22 33 44 55", hexBytes("0A010203 05 22 11223344")},
        {"other characters are skipped, a pair spans them", anyTwo, "1 2;3x4",
         hexBytes("0A010203 03 23 1234")},
        {"an odd last digit is dropped", upToFour, "12 3", hexBytes("0A010203 02 22 12")},
        {"nothing but an odd digit is no data", two, "ZZ1", hexBytes("0A010203 03 21 0000")},
        {"\"0x\" is a digit and a skipped character", upToFour, "0x1F", hexBytes("0A010203 02 22 01")},
        {"either letter case", upToFour, "aBcD", hexBytes("0A010203 03 22 ABCD")},
        {"a broadcast without data", scene, "", hexBytes("0A000000 01 0C")},
        {"typed data of a broadcast without data are cut", scene, "FF", hexBytes("0A000000 01 0C")},
        {"a maximum below the minimum wins", inverted, "", hexBytes("0A010203 03 24 0000")},
        {"data beyond the 100-byte frame are cut there", huge, QString(600, QChar('7')), full},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendFrame::build(c.entry, SendFrame::readData(c.data)), c.frame) << c.what;

    // Declared sizes never take the frame past its 100 bytes either.
    const Bytes padded = SendFrame::build({"", 255, 255, {1, 2, 3}, 0x25}, {});
    ASSERT_EQ(padded.size(), size_t(SendFrame::MaxLength));
    EXPECT_EQ(padded[4], SendFrame::MaxLength - 5);
}

TEST(SendFrame, ReadsAtMostWhatAFrameHolds) {
    // 600 digits make 300 pairs, of which only MaxData bytes are kept.
    EXPECT_EQ(SendFrame::readData(QString(600, QChar('7'))), Bytes(SendFrame::MaxData, 0x77));
    EXPECT_TRUE(SendFrame::readData(QString()).empty());
}

} // namespace
