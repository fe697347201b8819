/*
 * Checks the text helpers behind the selection editor. They split a node text into its name and
 * trailing tag and join the two back, and find the longest name that keeps the joined text within
 * NodeTextBound. They also parse address prefixes and values and eight-hex-digit device ids, and
 * build the bytes of a push button name.
 */
#include "editor/selection/SelectionText.h"

#include "editor/project/ProjectTextBounds.h"

#include <gtest/gtest.h>

using namespace SelectionText;

namespace {

TEST(SelectionText, SplitsTheTagOffTheName) {
    struct Case {
        const char* text;
        const char* name;
        const char* tag;
    };
    // Only a trailing "<...>" is taken as the tag, and "x<T>y <T>" also loses the inner "<T>" from
    // its name. A lone "<" or ">" leaves the whole text as the name.
    for (const Case c :
         {Case{"<Input 1>", "", "<Input 1>"}, Case{"Kitchen <Input 1>", "Kitchen", "<Input 1>"},
          Case{"Plain name", "Plain name", ""}, Case{"a < b", "a < b", ""}, Case{"x<T>y <T>", "xy", "<T>"},
          Case{"Lamp > 3", "Lamp > 3", ""}}) {
        const NodeName n = splitNodeName(QString::fromUtf8(c.text));
        EXPECT_EQ(n.name, QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(n.tag, QString::fromUtf8(c.tag)) << c.text;
    }
    // The name is trimmed, and a blank goes between name and tag only when both are non-empty.
    EXPECT_EQ(joinNodeName(" Kitchen ", "<Input 1>"), "Kitchen <Input 1>");
    EXPECT_EQ(joinNodeName("", "<Input 1>"), "<Input 1>");
    EXPECT_EQ(joinNodeName(" Hall ", ""), "Hall");
}

// The name edit takes no more than keeps the node text, joined with its
// tag, within its bound, and a push button's name no more than its field.
TEST(SelectionText, TheNameStopsWhereTheNodeTextWouldPassItsBound) {
    const struct {
        const char* tag;
        qsizetype ownLimit;
        int limit;
    } cases[] = {
        {"", NodeTextBound, int(NodeTextBound)},
        {"<Input 1>", NodeTextBound, int(NodeTextBound) - 10}, // and a blank before the tag
        {"<B>", 16, 16},
        {"<B>", 100000, int(NodeTextBound) - 4},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        // The tag "<Input 1>" has nine characters, so the name loses ten: the tag plus its blank.
        // "<B>" costs four, so an own limit of 16 stands but 100000 is cut to NodeTextBound - 4.
        const int limit = nameLengthLimit(QString::fromLatin1(c.tag), c.ownLimit);
        EXPECT_EQ(limit, c.limit) << c.tag << " " << c.ownLimit;
        EXPECT_LE(joinNodeName(QString(limit, 'n'), QString::fromLatin1(c.tag)).size(), NodeTextBound);
    }
}

TEST(SelectionText, AddressesAndTheirFixedPart) {
    // The prefix ends each part with a dot. A value is read only in 0 to 255; a leading blank is
    // allowed, but no trailing letter.
    EXPECT_EQ(addressPrefix({}), "");
    EXPECT_EQ(addressPrefix({1, 20}), "1.20.");
    EXPECT_EQ(parseAddress("0"), 0);
    EXPECT_EQ(parseAddress("255"), 255);
    EXPECT_EQ(parseAddress(" 12"), 12);
    EXPECT_FALSE(parseAddress("256"));
    EXPECT_FALSE(parseAddress(""));
    EXPECT_FALSE(parseAddress("1a"));
}

TEST(SelectionText, DeviceIdNeedsAllEightHexDigits) {
    // Only exactly eight hex digits count, with a blank among them allowed. Too few digits, a
    // non-hex letter or a sign refuses the text.
    EXPECT_FALSE(parseDeviceIdDigits("0012 3"));
    EXPECT_FALSE(parseDeviceIdDigits("0012 345G"));
    EXPECT_FALSE(parseDeviceIdDigits("+1123456"));
    const auto id = parseDeviceIdDigits("0012 3456");
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, (std::array<quint8, 4>{0x00, 0x12, 0x34, 0x56}));
    // The digits come from bytes two to five of the stored bytes, 00 12 3a FF, written in
    // upper-case hex.
    EXPECT_EQ(deviceIdDigits(Bytes{0xA1, 0x01, 0x00, 0x12, 0x3a, 0xFF, 1, 2, 3}), "00123AFF");
}

TEST(SelectionText, PushButtonNames) {
    // The limit counts characters. Below it, a terminator one character wide follows: one zero
    // byte, or two when the flag asks for two-byte big-endian characters.
    EXPECT_EQ(buttonNameBytes("Light", 8, false), (Bytes{0x4C, 0x69, 0x67, 0x68, 0x74, 0x00}));
    EXPECT_EQ(buttonNameBytes("AB", 4, true), (Bytes{0x00, 0x41, 0x00, 0x42, 0x00, 0x00}));
    // At the limit there is no room for, and no need of, a terminator.
    EXPECT_EQ(buttonNameBytes("ABCDE", 4, false), (Bytes{0x41, 0x42, 0x43, 0x44}));
    // The euro sign takes one of the two characters, so its two-byte terminator still fits.
    EXPECT_EQ(buttonNameBytes("\u20AC", 2, true), (Bytes{0x20, 0xAC, 0x00, 0x00}));
}

} // namespace
