/*
 * Checks the link protocol's pure framing helpers with table-driven cases: building requests and
 * commands, reading the key text, classifying replies and status bytes, reading grant and alive
 * answers, formatting log lines and matching listener messages. A request is the prefix 31 87, the
 * 32-bit key and then the command. A framed reply starts with the same prefix. Every test calls
 * the functions directly and compares bytes or strings, with no socket or simulator.
 */
#include "link/frames/LinkFrames.h"
#include "link/frames/LinkHandshake.h"

#include <gtest/gtest.h>

using namespace LinkFrames;

namespace {

// Key 0x1234ABCD lands as 12 34 AB CD after the 31 87 prefix. An empty command or one over 255
// bytes gives an empty request, and 255 bytes give 2 + 4 + 255 = 261.
TEST(LinkFrames, RequestCarriesTagAndKeyMostSignificantFirst) {
    EXPECT_EQ(buildRequest(0x1234ABCD, {0x28, 0x00}),
              (Bytes{0x31, 0x87, 0x12, 0x34, 0xAB, 0xCD, 0x28, 0x00}));
    EXPECT_TRUE(buildRequest(1, {}).empty());
    EXPECT_TRUE(buildRequest(1, Bytes(256, 0)).empty());
    EXPECT_EQ(buildRequest(1, Bytes(255, 0)).size(), 261u);
}

// Register takes a kind byte (monitor is 01), while unregister and alive check take a listener id.
// readOwnCommand writes the address and the count as two bytes each. busCommand gives 0A, the
// three address bytes, then a length counting the device command plus its data (1 + 4 = 05). A
// 250-byte payload yields an empty command.
TEST(LinkFrames, CommandBuilders) {
    EXPECT_EQ(identifyCommand(),
              (Bytes{0x02, LinkHandshake::IdentifyArgument[0], LinkHandshake::IdentifyArgument[1]}));
    EXPECT_EQ(registerCommand(RegisterMonitor), (Bytes{0x28, 0x01}));
    EXPECT_EQ(unregisterCommand(5), (Bytes{0x2A, 0x05}));
    EXPECT_EQ(aliveCheckCommand(5), (Bytes{0x2C, 0x05}));
    EXPECT_EQ(readOwnCommand(0x0102, 6), (Bytes{0x00, 0x01, 0x02, 0x00, 0x06}));
    EXPECT_EQ(busCommand({1, 2, 3}, 0x01, {0x10, 0x02, 0xAA, 0xBB}),
              (Bytes{0x0A, 1, 2, 3, 0x05, 0x01, 0x10, 0x02, 0xAA, 0xBB}));
    EXPECT_TRUE(busCommand({1, 2, 3}, 0x01, Bytes(250, 0)).empty());
}

// The key edit's text as the key sent: its digits as a number, blanks
// around them aside; any other text is key 0.
TEST(LinkFrames, AccessKeyIsTheTextReadAsAHexNumber) {
    // Blanks around the digits are trimmed, so " 7f " and a leading tab are read. Prefixes such as
    // 0x or $, signs, inner blanks, bad digits and nine digits all end as 0, exactly like the
    // empty text.
    const struct {
        const char* text;
        quint32 key;
    } cases[] = {
        {"1234abcd", 0x1234ABCD},
        {"FFFFFFFF", 0xFFFFFFFF},
        {"0", 0},
        {"00000001", 1},
        {" 7f ", 0x7F},
        {"\t1F", 0x1F},
        {"", 0},
        {"   ", 0},
        {"XYZ", 0},
        {"12G4", 0},
        {"12 34", 0},
        {"0x12", 0},
        {"$12", 0},
        {"-1", 0},
        {"+1", 0},
        {"123456789", 0}, // beyond 32 bits: no key the edit can hold
    };
    for (const auto& c : cases)
        EXPECT_EQ(readAccessKey(QString::fromLatin1(c.text)), c.key) << c.text;
}

TEST(LinkFrames, RepliesAreClassifiedByByteCount) {
    // A single byte is a status. The prefix 31 87 plus at least one byte is framed, with the
    // prefix stripped from the data. A bare prefix, another prefix such as 31 88, or two plain
    // bytes like 00 00 are None with no data.
    const struct {
        Bytes received;
        ReplyKind kind;
        Bytes data;
    } cases[] = {
        {{}, ReplyKind::None, {}},
        {{0x00}, ReplyKind::Status, {0x00}},
        {{0xFC}, ReplyKind::Status, {0xFC}},
        {{0x31, 0x87}, ReplyKind::None, {}},
        {{0x31, 0x87, 0x00}, ReplyKind::Framed, {0x00}},
        {{0x31, 0x87, 0xA8, 0x05}, ReplyKind::Framed, {0xA8, 0x05}},
        {{0x31, 0x88, 0x00}, ReplyKind::None, {}},
        {{0x00, 0x00}, ReplyKind::None, {}},
    };
    for (const auto& c : cases) {
        const Reply reply = classifyReply(c.received);
        EXPECT_EQ(reply.kind, c.kind) << hex(c.received).toStdString();
        EXPECT_EQ(reply.data, c.data) << hex(c.received).toStdString();
    }
}

TEST(LinkFrames, ReplyLongerThan255BytesIsRejected) {
    // At the 255-byte limit the reply is still framed, carrying 255 − 2 = 253 data bytes.
    Bytes longest(255, 0x55);
    longest[0] = 0x31;
    longest[1] = 0x87;
    EXPECT_EQ(classifyReply(longest).data.size(), 253u);
    Bytes tooLong = longest;
    tooLong.push_back(0x55); // 256 bytes: an 8-bit count would wrap to 0
    EXPECT_EQ(classifyReply(tooLong).kind, ReplyKind::None);
}

TEST(LinkFrames, StatusKindsAndMessages) {
    // 00 is accepted, while FB, FD and FF are all command errors. FC and FE each have their own
    // kind and message. Unlisted values such as 01 and FA are Other and, like Accepted, give an
    // empty message.
    const struct {
        quint8 status;
        StatusKind kind;
        const char* message;
    } cases[] = {
        {0x00, StatusKind::Accepted, ""},
        {0xFB, StatusKind::CommandError, "Command error."},
        {0xFD, StatusKind::CommandError, "Command error."},
        {0xFF, StatusKind::CommandError, "Command error."},
        {0xFC, StatusKind::KeyRejected, "Access key is not correct."},
        {0xFE, StatusKind::PortLocked, "Port is locked due to sending 10 wrong access keys."},
        {0x01, StatusKind::Other, ""},
        {0xFA, StatusKind::Other, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classifyStatus(c.status), c.kind) << int(c.status);
        EXPECT_EQ(statusMessage(c.kind), QString::fromLatin1(c.message));
    }
}

TEST(LinkFrames, GrantAndAliveAnswers) {
    // A grant is A8 followed by the id. Trailing bytes are ignored and id 0 is still returned. A
    // lone A8 or another first byte gives nullopt.
    EXPECT_EQ(listenerGrant({0xA8, 0x05}), 5);
    EXPECT_EQ(listenerGrant({0xA8, 0x05, 0x07}), 5);
    EXPECT_EQ(listenerGrant({0xA8, 0x00}), 0);
    EXPECT_EQ(listenerGrant({0xA8}), std::nullopt);
    EXPECT_EQ(listenerGrant({0x80, 0x05}), std::nullopt);

    // An alive answer is exactly 01 or AC 01. A zero value or a second byte after 01 fails.
    EXPECT_TRUE(isAliveAnswer({0x01}));
    EXPECT_TRUE(isAliveAnswer({0xAC, 0x01}));
    EXPECT_FALSE(isAliveAnswer({0x00}));
    EXPECT_FALSE(isAliveAnswer({0xAC, 0x00}));
    EXPECT_FALSE(isAliveAnswer({0x01, 0x01}));
}

TEST(LinkFrames, RequestLogLines) {
    // Lines start with > and the command byte, then groups that depend on the command. 00 and 01
    // print address and count as one group, and 01 follows it with data. 0A prints the bus
    // address, the length, the device header and then data. The header is wider for device command
    // 03, which uses two address bytes. 0C prints six ID bytes then an address. A lone byte still
    // leaves a trailing blank.
    const struct {
        Bytes command;
        const char* line;
    } cases[] = {
        {{0x28, 0x00}, "> 28 00"},
        {{0x00, 0x00, 0x00, 0x00, 0x06}, "> 00 00000006"},
        {{0x01, 0x00, 0x06, 0x00, 0x03, 0xAA, 0xBB, 0xCC}, "> 01 00060003 AABBCC"},
        {{0x0A, 0x01, 0x02, 0x03, 0x05, 0x01, 0x10, 0x02, 0xAA, 0xBB}, "> 0A 010203 05 011002 AABB"},
        {{0x0A, 0x01, 0x02, 0x03, 0x06, 0x03, 0x01, 0x2C, 0x02, 0xAA, 0xBB}, "> 0A 010203 06 03012C02 AABB"},
        {{0x0C, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0x01, 0x02, 0x03}, "> 0C A1A2A3A4A5A6 010203"},
        {{0x03}, "> 03 "},
        {{0x0A, 0x01, 0x02, 0x03, 0x03, 0x00, 0x20, 0x02}, "> 0A 010203 03 002002"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(requestLogLine(c.command), QString::fromLatin1(c.line));
}

TEST(LinkFrames, ReplyAndListenerLogLines) {
    // A status prints its byte alone, with no trailing blank. A framed reply splits like a
    // request, and None prints nothing.
    EXPECT_EQ(replyLogLine({ReplyKind::Status, {0xFD}}), "< FD");
    EXPECT_EQ(replyLogLine({ReplyKind::Framed, {0xA8, 0x05}}), "< A8 05");
    EXPECT_EQ(replyLogLine({ReplyKind::Framed, {0x01}}), "< 01 ");
    EXPECT_EQ(replyLogLine({ReplyKind::Framed, {0x80, 0, 0, 0, 6, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6}}),
              "< 80 00000006 A1A2A3A4A5A6");
    EXPECT_EQ(replyLogLine({ReplyKind::None, {}}), "");

    // Listener lines skip the first three bytes and show the next three as the sender. An 80
    // message splits after its three header bytes, while 82 prints everything after the sender as
    // one group. A five-byte message prints only the two bytes past the skipped ones.
    EXPECT_EQ(listenerLogLine({0, 0, 0, 1, 2, 3, 0x80, 0xFC, 0x01, 0x05}), "< 010203 80FC01 05");
    EXPECT_EQ(listenerLogLine({0, 0, 0, 1, 2, 3, 0x82, 0x01, 0x2C, 0x02, 0xAA, 0xBB}),
              "< 010203 82012C02AABB");
    EXPECT_EQ(listenerLogLine({0, 0, 0, 1, 2}), "< 0102");
}

TEST(LinkFrames, ListenerMatching) {
    // The expected sender, command and rest are compared with the message from its fourth byte on.
    // Lengths must match exactly, so one byte short or extra fails.
    const Bytes waitFor{1, 2, 3, 0x80, 0x20, 0x02, 0xAA, 0xBB};
    const struct {
        Bytes message;
        bool relayCapture;
        bool matched;
    } cases[] = {
        {{0, 0, 0, 1, 2, 3, 0x80, 0x20, 0x02, 0xAA, 0xBB}, false, true},
        {{9, 9, 9, 1, 2, 3, 0x80, 0x20, 0x02, 0xAA, 0xBB}, false, true},        // To bytes are not compared
        {{0, 0, 0, 1, 2, 3, 0x82, 0x20, 0x02, 0xAA, 0xBB}, false, false},       // another command
        {{0, 0, 0, 1, 2, 3, 0x80, 0x20, 0x02, 0xAA, 0xBC}, true, false},        // another value
        {{0, 0, 0, 1, 2, 3, 0x80, 0x20, 0x02, 0xAA}, false, false},             // shorter
        {{0, 0, 0, 1, 2, 3, 0x80, 0x20, 0x02, 0xAA, 0xBB, 0x00}, false, false}, // longer
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchListenerMessage(c.message, waitFor, c.relayCapture).matched, c.matched)
            << hex(c.message).toStdString();
    EXPECT_FALSE(matchListenerMessage({0, 0, 0, 1, 2, 3}, {2, 3, 4}, false).matched); // 6 bytes never match
}

TEST(LinkFrames, RelayPointerReadCapturesTheValue) {
    // Unlike the 80 20 02 case above, where a differing last byte fails even with capture on, this
    // pointer read lets any final value match when capture is on. It returns that value as
    // captured, except 0, which matches without a capture.
    const Bytes waitFor{1, 1, 3, 0x80, 0xFC, 0x01, 0x00};
    const auto value = [&](quint8 v) {
        return Bytes{0, 0, 0, 1, 1, 3, 0x80, 0xFC, 0x01, v};
    };

    const ListenerMatch captured = matchListenerMessage(value(0x37), waitFor, true);
    EXPECT_TRUE(captured.matched);
    EXPECT_EQ(captured.captured, 0x37);

    const ListenerMatch zero = matchListenerMessage(value(0x00), waitFor, true);
    EXPECT_TRUE(zero.matched);
    EXPECT_EQ(zero.captured, std::nullopt);

    EXPECT_FALSE(matchListenerMessage(value(0x37), waitFor, false).matched); // only the relay tool captures
    // First difference at byte 8 (another count): no match, no capture.
    EXPECT_FALSE(matchListenerMessage({0, 0, 0, 1, 1, 3, 0x80, 0xFC, 0x02, 0x37}, waitFor, true).matched);
}

} // namespace
