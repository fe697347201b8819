#include "link/monitor/SendFrame.h"

#include "link/monitor/SendCommandList.h"

#include "support/HexBytes.h"

#include <gtest/gtest.h>

namespace {

TEST(SendFrame, BuildsTheBusFrameOfEachCase) {
    struct Case {
        const char* what;
        SendEntry entry;
        const char* data;
        Bytes frame;
    };
    const SendEntry two{"", 2, 2, {1, 2, 3}, 0x21};
    const SendEntry upToFour{"", 0, 4, {1, 2, 3}, 0x22};
    const SendEntry anyTwo{"", 0, 2, {1, 2, 3}, 0x23};
    const SendEntry scene{"", 0, 0, {0, 0, 0}, 0x0C};
    const SendEntry inverted{"", 4, 2, {1, 2, 3}, 0x24};
    const SendEntry huge{"", 255, 255, {1, 2, 3}, 0x25};
    const Case cases[] = {
        {"no data typed: zeros up to the minimum", two, "", hexBytes("0A010203 03 21 0000")},
        {"more than the maximum is cut", upToFour, "11 22 33 44 55", hexBytes("0A010203 05 22 11223344")},
        {"non-hex characters are skipped, a pair may span them", anyTwo, "1 2;3x4",
         hexBytes("0A010203 03 23 1234")},
        {"an odd last digit is dropped", anyTwo, "abc", hexBytes("0A010203 02 23 AB")},
        {"a broadcast without data", scene, "", hexBytes("0A000000 01 0C")},
        {"typed data of a broadcast without data are cut", scene, "FF", hexBytes("0A000000 01 0C")},
        {"a maximum below the minimum wins", inverted, "", hexBytes("0A010203 03 24 0000")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendFrame::build(c.entry, c.data), c.frame) << c.what;

    // The frame never grows past its 100 bytes, padded or typed.
    const Bytes padded = SendFrame::build(huge, "");
    ASSERT_EQ(padded.size(), size_t(SendFrame::MaxLength));
    EXPECT_EQ(padded[4], SendFrame::MaxLength - 5);
    const Bytes typed = SendFrame::build(huge, QString(400, QChar('7')));
    ASSERT_EQ(typed.size(), size_t(SendFrame::MaxLength));
    EXPECT_EQ(typed.back(), 0x77);
}

} // namespace
