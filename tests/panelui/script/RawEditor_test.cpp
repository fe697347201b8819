/*
 * Tests of RawEditor's caret-line commands on a raw script. UpdateRawButtons tells which of move
 * up, move down, delete and insert page apply to a line, and gives the preview icon and title.
 * moveUp, moveDown, deleteLine and insertPage return the new caret line, or -1 with nothing
 * changed where the command does not apply. In sample, the header, hardware and marker lines all
 * have every command off; only lines inside a block, and the last line, may change.
 */
#include "panelui/script/RawEditor.h"
#include "panelui/script/ScriptLayout.h"

#include <gtest/gtest.h>

namespace {

const QString Button = QStringLiteral("6262,,,,,,,,:Hall light|AABBCC92-CPSS 1,2");
const QString Other = QStringLiteral("0561,,,,,,,,:Porch");

RawScript sample() {
    RawScript s;
    s.append(ScriptLayout::DefaultAbout);  // 0
    s.append(ScriptLayout::DefaultGroups); // 1
    s.append(">WiFiModule:010203");        // 2
    s.append("Lights");                    // 3
    s.append(Button);                      // 4
    s.append("PAGE");                      // 5
    s.append(Other);                       // 6
    s.append("EndLights");                 // 7
    s.append("");                          // 8
    s.append("Door");                      // 9
    s.append(Other);                       // 10
    return s;
}

// The letters follow move up, move down, delete and insert page in that order, with "-" where a
// command is off.
std::string states(const RawButtonStates& s) {
    return {s.moveUp ? 'U' : '-', s.moveDown ? 'D' : '-', s.deleteLine ? 'X' : '-', s.insertPage ? 'P' : '-'};
}

} // namespace

TEST(RawEditor, EnablingFollowsTheCaretLine) {
    const RawScript s = sample();
    const struct {
        int line;
        const char* expected;
        const char* why;
    } cases[] = {
        {0, "----", "about line"},
        {1, "----", "groups line"},
        {2, "----", "hardware line"},
        {3, "----", "start word"},
        {4, "-DXP", "first line of a block cannot move up"},
        {5, "UDXP", "PAGE inside a block"},
        {6, "U-XP", "last line of a block cannot move down"},
        {7, "----", "end word"},
        {8, "----", "empty line"},
        {9, "----", "text inside a marker string"},
        {10, "--XP", "last line, below text inside the start markers"},
        {11, "----", "past the end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(states(RawEditor::UpdateRawButtons(s, c.line)), c.expected) << c.why;
}

TEST(RawEditor, NothingMovesAboveTheGroupsLine) {
    RawScript s;
    s.append("About");
    s.append("Groups");
    s.append(Button);
    s.append(Other);
    EXPECT_EQ(states(RawEditor::UpdateRawButtons(s, 2)), "-DXP");
    EXPECT_EQ(RawEditor::moveUp(s, 2), -1);
    EXPECT_EQ(s.line(1), "Groups");
    EXPECT_EQ(RawEditor::moveUp(s, 3), 2);
    EXPECT_EQ(s.lines().mid(2), QStringList({Other, Button}));
}

TEST(RawEditor, Preview) {
    const RawScript s = sample();
    const RawButtonStates button = RawEditor::UpdateRawButtons(s, 4);
    // From the first two hex digits of "6262": 0x62.
    EXPECT_EQ(button.iconIndex, 0x62);
    EXPECT_EQ(button.title, "Hall light");
    const RawButtonStates page = RawEditor::UpdateRawButtons(s, 5);
    EXPECT_EQ(page.iconIndex, -1);
    EXPECT_EQ(page.title, "");
    // Not shown where the commands do not apply, beyond the 105 icons, or
    // without hex digits in front.
    EXPECT_EQ(RawEditor::UpdateRawButtons(s, 2).iconIndex, -1);
    RawScript more = s;
    // 0x6A is 106, past the 105 icons, so no icon shows, though the title still does.
    more.replace(6, "6A00,,,,,,,,:Beyond");
    more.append("zz00:No icon");
    EXPECT_EQ(RawEditor::UpdateRawButtons(more, 6).iconIndex, -1);
    EXPECT_EQ(RawEditor::UpdateRawButtons(more, 6).title, "Beyond");
    EXPECT_EQ(RawEditor::UpdateRawButtons(more, 11).iconIndex, -1);
    EXPECT_EQ(RawEditor::UpdateRawButtons(more, 11).title, "No icon");
}

TEST(RawEditor, Commands) {
    RawScript s =
        RawScript::fromText("About\r\nGroups\r\nLights\r\nFirst\r\nSecond\r\nThird\r\nEndLights\r\n");
    EXPECT_EQ(RawEditor::insertPage(s, 5), 6);
    EXPECT_EQ(s.lines().mid(4), QStringList({"Second", "PAGE", "Third", "EndLights"}));

    s = sample();
    // Button and PAGE swap, and 5 is where Button now is; deleting it moves Other up to 5 and
    // leaves 10 of the 11 lines.
    EXPECT_EQ(RawEditor::moveDown(s, 4), 5);
    EXPECT_EQ(s.lines().mid(4, 2), QStringList({"PAGE", Button}));
    EXPECT_EQ(RawEditor::deleteLine(s, 5), 5);
    EXPECT_EQ(s.line(5), Other);
    EXPECT_EQ(s.count(), 10);

    // Where a command does not apply, nothing changes.
    const RawScript before = sample();
    // Header, hardware, marker and blank lines, plus 40, past the end.
    for (const int line : {0, 1, 2, 3, 7, 8, 9, 40}) {
        s = before;
        EXPECT_EQ(RawEditor::deleteLine(s, line), -1);
        EXPECT_EQ(RawEditor::insertPage(s, line), -1);
        EXPECT_EQ(RawEditor::moveUp(s, line), -1);
        EXPECT_EQ(RawEditor::moveDown(s, line), -1);
        EXPECT_EQ(s, before) << "line " << line;
    }
}
