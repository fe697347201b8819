/*
 * Tests of parseButtonLine and buttonTextProblem. A line splits at "|". The first part,
 * displayPart, holds comma fields before ":" and the title after it. Later parts are listen rules,
 * "pattern-ACTION arguments", except those ending in "-PAGE", whose text before it goes to
 * pageCommands. Only a first part with the full field count is a button, though shorter ones still
 * give a title and parts.
 */
#include "panelui/script/ButtonLine.h"

#include <gtest/gtest.h>

TEST(ButtonLine, SwitchWithStateRuleAndPageCommands) {
    const ButtonLine b =
        parseButtonLine("0562,AABBCC10-AABBCC12,,AABBCC12,,,,,AABBCC0A;AABBCC0B;AABBCC0C:Hall light"
                        "|AABBCC92-CPSS 1,2|AABBCC12-DELAY250-DDEEFF12-PAGE");
    ASSERT_TRUE(b.isButton);
    EXPECT_EQ(b.fields.size(), ButtonLine::FieldCount);
    // From "0562": the first two hex digits give icon 0x05 = 5, and the next two give kind "62".
    EXPECT_EQ(b.iconIndex(), 5);
    EXPECT_EQ(b.kind(), "62");
    // The fourth field, "AABBCC12", and the ninth, the menu, keep their own "-" and ";"
    // separators.
    EXPECT_EQ(b.fields[ButtonLine::GetCommandField], "AABBCC12");
    EXPECT_EQ(b.fields[ButtonLine::MenuField], "AABBCC0A;AABBCC0B;AABBCC0C");
    EXPECT_EQ(b.title, "Hall light");
    EXPECT_EQ(b.displayPart, "0562,AABBCC10-AABBCC12,,AABBCC12,,,,,AABBCC0A;AABBCC0B;AABBCC0C:Hall light");
    // The rule text splits at the first "-" into pattern and the rest, then at the first space
    // into action and arguments.
    ASSERT_EQ(b.listenRules.size(), 1u);
    EXPECT_EQ(b.listenRules[0].pattern, "AABBCC92");
    EXPECT_EQ(b.listenRules[0].action, "CPSS");
    EXPECT_EQ(b.listenRules[0].arguments, "1,2");
    // The trailing "-PAGE" is dropped from the page command text.
    EXPECT_EQ(b.pageCommands, QStringList({"AABBCC12-DELAY250-DDEEFF12"}));
}

TEST(ButtonLine, SliderRulesAndAnEmptyMenu) {
    // A threshold sensor: an SHSV rule with an expression, and an empty f8.
    const ButtonLine b =
        parseButtonLine("0A43,01020310,,01020420,01020421<HoldSlider1>-01020310,Limit,,0;1023,:"
                        "Door|01020390-CPSD 1|010204A0-SHSV 0,([0]*256+[1])|01020310-PAGE");
    ASSERT_TRUE(b.isButton);
    // A field keeps "<HoldSlider1>" and its "-" whole, and the SHSV arguments keep their comma and
    // brackets.
    EXPECT_EQ(b.fields[4], "01020421<HoldSlider1>-01020310");
    EXPECT_EQ(b.fields[ButtonLine::MenuField], "");
    ASSERT_EQ(b.listenRules.size(), 2u);
    EXPECT_EQ(b.listenRules[1].action, "SHSV");
    EXPECT_EQ(b.listenRules[1].arguments, "0,([0]*256+[1])");
    EXPECT_TRUE(isShsvSegment(b.listenRules[1].text));
    EXPECT_EQ(b.pageCommands, QStringList({"01020310"}));
}

TEST(ButtonLine, LinesOfOtherShapes) {
    struct Case {
        QString line;
        bool isButton;
        QString title, displayPart;
        int rules, pages;
    };
    // In the last row, "|-PAGE" is a page command with empty text, and "x" counts as a listen
    // rule.
    const Case cases[] = {
        // Ends right after its title.
        {"0000,A,,,,,,,A:Curtains", true, "Curtains", "0000,A,,,,,,,A:Curtains", 0, 0},
        {"0000,A,,,,,,,A:", true, "", "0000,A,,,,,,,A:", 0, 0},
        // Eight fields is no button line, but it still has a title and parts.
        {"00,,,,,,,:Short|AABBCC83-CPSS 1", false, "Short", "00,,,,,,,:Short", 1, 0},
        {"PAGE", false, "", "PAGE", 0, 0},
        {"", false, "", "", 0, 0},
        {"|", false, "", "", 1, 0},
        {"0000,,,,,,,,:T|-PAGE|x", true, "T", "0000,,,,,,,,:T", 1, 1},
    };
    for (const Case& c : cases) {
        const ButtonLine b = parseButtonLine(c.line);
        EXPECT_EQ(b.isButton, c.isButton) << c.line.toStdString();
        EXPECT_EQ(b.title, c.title) << c.line.toStdString();
        EXPECT_EQ(b.displayPart, c.displayPart) << c.line.toStdString();
        EXPECT_EQ(int(b.listenRules.size()), c.rules) << c.line.toStdString();
        EXPECT_EQ(int(b.pageCommands.size()), c.pages) << c.line.toStdString();
    }
}

TEST(ButtonLine, TextsThatWouldBreakALineAreRefused) {
    // In the fields "," and ":" separate too; in the title and the rules
    // only "|" does.
    const struct {
        const char* text;
        bool inFields;
        bool refused;
    } cases[] = {
        {"Hall light 2", true, false}, {"a,b", true, true},   {"a:b", true, true},  {"a|b", true, true},
        {"Hall, left", false, false},  {"a:b", false, false}, {"a|b", false, true},
    };
    for (const auto& c : cases) {
        const QString message = buttonTextProblem("Title", c.text, c.inFields);
        EXPECT_EQ(!message.isEmpty(), c.refused) << c.text << c.inFields;
        if (c.refused) {
            // The message quotes the name that was given for the text.
            EXPECT_TRUE(message.contains("\"Title\"")) << message.toStdString();
        }
    }
}
