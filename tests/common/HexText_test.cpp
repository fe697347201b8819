/*
 * Checks that hexByte clamps to 00 to FF as two upper-case digits, and that hexBytes joins them.
 */
#include "common/HexText.h"

#include "common/Bytes.h"

#include <gtest/gtest.h>

TEST(HexText, HexByteClampsToTwoDigits) {
    EXPECT_EQ(hexByte(0x0A), "0A");
    EXPECT_EQ(hexByte(300), "FF");
    EXPECT_EQ(hexByte(-1), "00");
    const Bytes bytes{0x00, 0xAB, 0x7F};
    EXPECT_EQ(hexBytes(bytes.begin(), bytes.end()), "00AB7F");
}
