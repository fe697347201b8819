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
    const Case cases[] = {
        {"no data typed: zeros up to the minimum", two, "", hexBytes("0A010203 03 21 0000")},
        {"more than the maximum is cut", upToFour, "11 22 33 44 55", hexBytes("0A010203 05 22 11223344")},
        {"blanks are skipped, a pair may span them", anyTwo, "1 2\t3 4", hexBytes("0A010203 03 23 1234")},
        {"a broadcast without data", scene, "", hexBytes("0A000000 01 0C")},
        {"typed data of a broadcast without data are cut", scene, "FF", hexBytes("0A000000 01 0C")},
        {"a maximum below the minimum wins", inverted, "", hexBytes("0A010203 03 24 0000")},
    };
    for (const Case& c : cases) {
        const SendFrame::TypedData data = SendFrame::readData(QString::fromLatin1(c.data));
        ASSERT_TRUE(data.ok()) << c.what;
        EXPECT_EQ(SendFrame::build(c.entry, data.bytes), c.frame) << c.what;
    }

    // The frame never grows past its 100 bytes, padded or typed.
    const SendEntry huge{"", 255, 255, {1, 2, 3}, 0x25};
    const Bytes padded = SendFrame::build(huge, {});
    ASSERT_EQ(padded.size(), size_t(SendFrame::MaxLength));
    EXPECT_EQ(padded[4], SendFrame::MaxLength - 5);
    const SendFrame::TypedData full = SendFrame::readData(QString(2 * SendFrame::MaxData, QChar('7')));
    ASSERT_TRUE(full.ok());
    const Bytes typed = SendFrame::build(huge, full.bytes);
    ASSERT_EQ(typed.size(), size_t(SendFrame::MaxLength));
    EXPECT_EQ(typed.back(), 0x77);
}

// Data the user did not mean as bytes is refused, never sent as a guess: "ZZ1"
// would have gone out as a zero level and switched a light off.
TEST(SendFrame, DataThatAreNotWholeHexBytesOrTooLongAreRefused) {
    const struct {
        QString typed;
        const char* saying;
    } cases[] = {
        {QStringLiteral("ZZ1"), "\"Z\" is not a hexadecimal digit"},
        {QStringLiteral("1 2;3x4"), "\";\" is not a hexadecimal digit"},
        {QStringLiteral("0x1F"), "\"x\" is not a hexadecimal digit"},
        {QStringLiteral("abc"), "whole bytes"},
        {QStringLiteral("1"), "whole bytes"},
        {QString(600, QChar('7')), "at most 94 bytes, and 300 are typed"},
        {QString(2 * SendFrame::MaxData + 2, QChar('A')), "at most 94 bytes, and 95 are typed"},
    };
    for (const auto& c : cases) {
        const SendFrame::TypedData data = SendFrame::readData(c.typed);
        EXPECT_FALSE(data.ok()) << c.typed.toStdString();
        EXPECT_TRUE(data.error.contains(QLatin1String(c.saying))) << data.error.toStdString();
        EXPECT_TRUE(data.bytes.empty());
    }
}

} // namespace
