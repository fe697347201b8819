/*
 * Pins down how RawScript reads script text into lines and writes it back. A CR LF text comes back
 * unchanged, and a trailing break closes the last line. Lone CR or LF also split lines, but they
 * are written back as CR LF. Reading one line through lineOf or lineViews must agree with the full
 * split. The edit and search methods are checked at indices inside, at and past the end, where
 * they do nothing.
 */
#include "panelui/script/RawScript.h"

#include <gtest/gtest.h>

#include <functional>

TEST(RawScript, TextComesBackAsItWasRead) {
    for (const QString& text :
         {QString(), QStringLiteral("a"), QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb\r\n"),
          QStringLiteral("a\r\n\r\n"), QStringLiteral("\r\n")}) {
        EXPECT_EQ(RawScript::fromText(text).text(), text);
    }
    // A trailing break ends the last line; it does not start another.
    EXPECT_EQ(RawScript::fromText("a\r\nb\r\n").lines(), QStringList({"a", "b"}));
    // A text made of one bare break is therefore one empty line, not two.
    EXPECT_EQ(RawScript::fromText("\r\n").lines(), QStringList({""}));
    // Lone breaks split lines as the editor shows them; a write joins with CR LF.
    const RawScript mixed = RawScript::fromText("a\nb\rc\r\n");
    // Each of LF, CR and CR LF ends one line here; CR LF counts once, so no empty line appears
    // between b and c.
    EXPECT_EQ(mixed.lines(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(mixed.text(), "a\r\nb\r\nc\r\n");
}

// One line read alone, and the views of them all, are the lines that the
// split of the whole text has.
TEST(RawScript, OneLineIsReadAsTheWholeSplitReadsIt) {
    // One input has a CR LF followed by a lone CR, which must give an empty line rather than merge
    // into one break; a lone LF must give one empty line.
    for (const QString& text :
         {QString(), QStringLiteral("a"), QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb\r\n"),
          QStringLiteral("\r\n\r\n"), QStringLiteral("a\nb\rc\r\n\rd"), QStringLiteral("\n")}) {
        const QStringList lines = RawScript::fromText(text).lines();
        QStringList viewed;
        for (const QStringView view : RawScript::lineViews(text))
            viewed << view.toString();
        EXPECT_EQ(viewed, lines) << qPrintable(text);
        // The loop runs one index past the last line, so lineOf must also return nullopt there.
        for (int i = 0; i <= lines.size(); ++i) {
            const std::optional<QString> line = RawScript::lineOf(text, i);
            ASSERT_EQ(line.has_value(), i < lines.size()) << qPrintable(text) << " line " << i;
            if (line) {
                EXPECT_EQ(*line, lines[i]) << qPrintable(text) << " line " << i;
            }
        }
    }
}

TEST(RawScript, LineOperations) {
    struct Case {
        const char* what;
        QString before;
        std::function<void(RawScript&)> op;
        QString after;
    };
    // Insert accepts an index equal to the line count, where it appends, while replace, remove and
    // exchange need an existing line. In the pad case the script had no final break, so the lines
    // a, empty and empty are joined by CR LF with none after the last.
    const Case cases[] = {
        {"append to empty ends with a break", "", [](RawScript& s) { s.append("x"); }, "x\r\n"},
        {"append keeps the missing break", "a", [](RawScript& s) { s.append("x"); }, "a\r\nx"},
        {"insert at 0", "a\r\nb", [](RawScript& s) { s.insert(0, "x"); }, "x\r\na\r\nb"},
        {"insert at count appends", "a\r\n", [](RawScript& s) { s.insert(1, "x"); }, "a\r\nx\r\n"},
        {"insert past the end does nothing", "a\r\n", [](RawScript& s) { s.insert(3, "x"); }, "a\r\n"},
        {"replace", "a\r\nb\r\n", [](RawScript& s) { s.replace(1, "x"); }, "a\r\nx\r\n"},
        {"replace past the end does nothing", "a", [](RawScript& s) { s.replace(1, "x"); }, "a"},
        {"delete the middle", "a\r\nb\r\nc", [](RawScript& s) { s.remove(1); }, "a\r\nc"},
        {"delete the last keeps the break before it", "a\r\nb", [](RawScript& s) { s.remove(1); }, "a\r\n"},
        {"delete the only line", "a\r\n", [](RawScript& s) { s.remove(0); }, ""},
        {"delete outside does nothing", "a", [](RawScript& s) { s.remove(-1); }, "a"},
        {"exchange", "a\r\nb\r\n", [](RawScript& s) { EXPECT_TRUE(s.exchange(0, 1)); }, "b\r\na\r\n"},
        {"exchange outside", "a\r\n", [](RawScript& s) { EXPECT_FALSE(s.exchange(0, 1)); }, "a\r\n"},
        {"pad", "a", [](RawScript& s) { s.padTo(3); }, "a\r\n\r\n"},
    };
    for (const Case& c : cases) {
        RawScript s = RawScript::fromText(c.before);
        c.op(s);
        EXPECT_EQ(s.text(), c.after) << c.what;
    }
}

TEST(RawScript, Searches) {
    const RawScript s =
        RawScript::fromText("About\r\nGroups\r\n>WiFiModule:010203\r\nlights\r\nEndLights\r\n");
    // line() gives an empty string for an index past the end or below zero.
    EXPECT_EQ(s.line(5), "");
    EXPECT_EQ(s.line(-1), "");
    // indexOfIgnoringCase compares whole lines from a start index: from 4, lights is not found,
    // because EndLights is a different line. FindRawLine matches the longer WiFiModule line and is
    // case-sensitive.
    EXPECT_EQ(s.indexOfIgnoringCase("LIGHTS"), 3);
    EXPECT_EQ(s.indexOfIgnoringCase("lights", 4), -1);
    EXPECT_EQ(s.indexOfIgnoringCase("endlights", 4), 4);
    EXPECT_EQ(s.FindRawLine(">WiFiModule:"), 2);
    EXPECT_EQ(s.FindRawLine(">wifimodule:"), -1);
    EXPECT_EQ(s.FindRawLine(">GSMModule:"), -1);
}
