/*
 * Tests the event command line helpers. ParseExtraData normalises the data part of a command to
 * between a minimum and a maximum number of bytes; it either keeps <name> references as typed or
 * replaces them with variable indexes and puts a mask in front. parseEventCommand splits a line
 * into its fixed hex fields. findEventHeader and eventListEnd locate one event's lines in EventsC.
 */
#include "editor/chains/CommandLine.h"

#include "QtPrinters.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

const QStringList Vars{"Level", "V", "VAR"};

struct ParseCase {
    const char* name;
    const char* text;
    int minimum;
    int maximum;
    const char* kept;    // names kept
    const char* indexes; // names as indexes, mask in front
};

// Shows each parameter in failure output by its text and its size range.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" " << c.minimum << '-' << c.maximum;
}

class ParseExtraDataTest : public ::testing::TestWithParam<ParseCase> {};

// The second call writes a mask whose bit k is set when data byte k is a name, then each name as
// its position in Vars. "1 2;3a<V>x" gives 12, 3a and V (index 1) as byte 2, so the result is mask
// 04 followed by 123a01.
TEST_P(ParseExtraDataTest, Normalises) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseExtraData(c.text, c.minimum, c.maximum, true, Vars), QString(c.kept));
    EXPECT_EQ(ParseExtraData(c.text, c.minimum, c.maximum, false, Vars), QString(c.indexes));
}

// For the eighth-byte case, the name is byte 7, so the mask is 80. In the missing-bytes case, a
// minimum of 3 pads three zero bytes after mask 00.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseExtraDataTest,
    ::testing::Values(
        // blanks and other characters skipped, a pending digit waits, hex case kept
        ParseCase{"OtherCharactersAreSkipped", "1 2;3a<V>x", 2, 4, "123a<V>", "04123a01"},
        ParseCase{"NoRoomKeepsNothing", "whatever 12", 0, 0, "", "00"},
        ParseCase{"MissingBytesAreZero", "", 3, 3, "000000", "00000000"},
        ParseCase{"NameBetweenBytes", "451E<VAR>98", 0, 8, "451E<VAR>98", "04451E0298"},
        ParseCase{"CutAtTheMaximum", "451E<VAR>98", 0, 2, "451E", "00451E"},
        ParseCase{"LoneDigitIsDropped", "4", 0, 8, "", "00"},
        ParseCase{"LoneDigitIsDroppedAndTheMinimumPadded", "4", 1, 8, "00", "0000"},
        // a name matches ignoring case and keeps its typed form
        ParseCase{"NameMatchesIgnoringCase", "<v>", 0, 4, "<v>", "0101"},
        // an unknown name adds nothing; "<" drops a pending digit
        ParseCase{"UnknownNameAddsNothing", "<X>12", 0, 4, "12", "0012"},
        ParseCase{"NameDropsAPendingDigit", "1<Level>2", 0, 4, "<Level>", "0100"},
        // names count only among the first eight data bytes
        ParseCase{"NameAfterEightBytesIsSkipped", "0102030405060708<V>09", 0, 10, "010203040506070809",
                  "00010203040506070809"},
        ParseCase{"NameAsEighthByteCounts", "01020304050607<V><V>", 0, 10, "01020304050607<V>",
                  "8001020304050607"
                  "01"},
        // an unclosed "<": among the first eight it swallows the rest, after them it ends the scan
        ParseCase{"UnclosedNameSwallowsTheRest", "12<V", 0, 4, "12", "0012"},
        ParseCase{"UnclosedNameAfterEightBytesEndsTheScan", "0102030405060708<V09", 0, 10, "0102030405060708",
                  "000102030405060708"}),
    CaseName());

TEST(CommandLineTest, SizesBeyondOneByteAreClamped) {
    // Both sizes of 300 are clamped to 255, so the empty data becomes 255 zero bytes.
    EXPECT_EQ(ParseExtraData("", 300, 300, true, Vars), QString("00").repeated(255));
}

TEST(CommandLineTest, ParsesTheFixedFieldsAndRejectsMalformedLines) {
    // The fields are read two hex digits at a time: 02 minimum, 06 maximum, then address 01.02.03
    // and code 11. Everything after them is data.
    const auto command = parseEventCommand("0206010203113a<V>");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->minimum, 2);
    EXPECT_EQ(command->maximum, 6);
    EXPECT_EQ(command->group, 1);
    EXPECT_EQ(command->subgroup, 2);
    EXPECT_EQ(command->device, 3);
    EXPECT_EQ(command->code, 0x11);
    EXPECT_EQ(command->data, "3a<V>");
    // A line fails when its twelve-digit head is short, or when it holds a blank or a non-hex
    // character.
    EXPECT_FALSE(parseEventCommand("02060102031"));
    EXPECT_FALSE(parseEventCommand("0206010203 1"));
    EXPECT_FALSE(parseEventCommand("02060102031G"));
}

TEST(CommandLineTest, FindsAnEventsLinesByHeaderIgnoringCase) {
    const QStringList lines{"-Press",       "000001020300", "-Long Press",
                            "000001020301", "000001020302", "-press"};
    // A header matches the whole name, ignoring case, and the first match wins, so "PRESS" finds
    // index 0, not 5.
    EXPECT_EQ(findEventHeader(lines, "PRESS"), 0);
    EXPECT_EQ(findEventHeader(lines, "Long press"), 2);
    EXPECT_EQ(findEventHeader(lines, "Long"), -1);
    // The end is the index of the next header, or the line count for the last event.
    EXPECT_EQ(eventListEnd(lines, 0), 2);
    EXPECT_EQ(eventListEnd(lines, 2), 5);
    EXPECT_EQ(eventListEnd(lines, 5), 6);
}

} // namespace
