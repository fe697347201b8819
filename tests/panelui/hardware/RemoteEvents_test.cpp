/*
 * Tests of the remote event functions over a raw script. warnings checks an event list against the
 * three flags of a WarningInput, and read and rewrite take and replace the lines of the Remote1
 * block. Expected messages and script texts are given whole, with CR LF line ends, so any change
 * of wording or layout shows here.
 */
#include "panelui/hardware/RemoteEvents.h"

#include <gtest/gtest.h>

using namespace RemoteEvents;

namespace {

// n lines named "Event 0" to "Event n-1"; the tests use them only for their count.
QStringList names(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString("Event %1").arg(i);
    return out;
}

RawScript script(const QString& text) {
    return RawScript::fromText(text);
}

} // namespace

TEST(RemoteEvents, Warnings) {
    const QString noFirst =
        "You have some remote control events but the first remote control module is empty.";
    const QString over25 = "You have more than 25 remote control events.";
    const QString over50 = "You have more than 50 remote control events.";
    const QString page = "You must seperate two remote controls events with \"PAGE\".";
    // Each row gives an event count, the three flags and the messages in the order warnings
    // returns them. 26 and 52 are the first counts past the 25 and 50 limits, and 25 and 51 the
    // last counts without the respective warning in their rows.
    const struct {
        int lines;
        WarningInput input;
        QStringList expected;
    } cases[] = {
        {0, {false, false, false}, {}},
        {1, {false, false, false}, {noFirst}},
        {25, {true, false, false}, {}},
        {26, {true, false, false}, {over25}},
        {51, {true, true, true}, {}},
        {52, {true, true, true}, {over50}},
        {52, {false, false, false}, {noFirst, over25, over50}},
        {3, {true, true, false}, {page}},
        {3, {true, true, true}, {}}, // leaving for "Insert Page"
    };
    for (const auto& c : cases)
        EXPECT_EQ(warnings(names(c.lines), c.input), c.expected) << c.lines << " lines";
    // A "page" line in lower case among the events still keeps the PAGE warning away.
    EXPECT_EQ(warnings({"a", "page", "b"}, {true, true, false}), QStringList());
    // Blank lines count.
    EXPECT_EQ(warnings(QStringList(26, QString()), {true, false, false}), QStringList{over25});
}

TEST(RemoteEvents, ReadAndRewrite) {
    // Memo lines are written as given, with their spaces, but lines that are blank after trimming
    // are dropped. The loop below builds that kept list and expects read to return it. The block
    // words are found in any letter case and are left as written.
    const struct {
        const char* what;
        QString before;
        QStringList memo;
        QString after;
    } cases[] = {
        {"appended when missing",
         "A\r\nG\r\n",
         {"Up", "", "  ", "PAGE", "Down"},
         "A\r\nG\r\nRemote1\r\nUp\r\nPAGE\r\nDown\r\nEndRemote1\r\n"},
        {"rewritten in place",
         "A\r\nG\r\nremote1\r\nOld\r\nENDREMOTE1\r\nLights\r\nEndLights\r\n",
         {" New "},
         "A\r\nG\r\nremote1\r\n New \r\nENDREMOTE1\r\nLights\r\nEndLights\r\n"},
        {"an empty memo removes the block",
         "A\r\nG\r\nRemote1\r\nOld\r\nEndRemote1\r\nLights\r\n",
         {"", " "},
         "A\r\nG\r\nLights\r\n"},
        {"without EndRemote1 the block ends at the next block word",
         "A\r\nG\r\nRemote1\r\nOld\r\nLights\r\nX\r\nEndLights\r\n",
         {"New"},
         "A\r\nG\r\nRemote1\r\nNew\r\nEndRemote1\r\nLights\r\nX\r\nEndLights\r\n"},
        {"or at the end of the script",
         "A\r\nG\r\nRemote1\r\nOld",
         {"New"},
         "A\r\nG\r\nRemote1\r\nNew\r\nEndRemote1\r\n"},
    };
    for (const auto& c : cases) {
        RawScript s = script(c.before);
        EXPECT_TRUE(rewrite(s, c.memo)) << c.what;
        EXPECT_EQ(s.text(), c.after) << c.what;
        QStringList kept;
        for (const QString& line : c.memo) {
            if (!line.trimmed().isEmpty())
                kept << line;
        }
        EXPECT_EQ(read(s), kept) << c.what;
    }
    RawScript same = script("A\r\nG\r\nRemote1\r\nUp\r\nEndRemote1\r\n");
    // With the block already holding the same lines, rewrite reports false.
    EXPECT_FALSE(rewrite(same, {"Up"}));
}

TEST(RemoteEvents, BlockWithoutItsEndIsReadToTheNextBlockWord) {
    // With no EndRemote1, reading stops at the next block word, "Safety" here; "REMOTE1" is found
    // in upper case, and a script without the block reads as empty.
    EXPECT_EQ(read(script("A\r\nG\r\nRemote1\r\nUp\r\nDown\r\nSafety\r\nEndSafety")),
              QStringList({"Up", "Down"}));
    EXPECT_EQ(read(script("A\r\nG\r\nREMOTE1\r\nUp")), QStringList({"Up"}));
    EXPECT_EQ(read(script("A\r\nG\r\nLights\r\nEndLights")), QStringList());
}
