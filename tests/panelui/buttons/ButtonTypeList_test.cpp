/*
 * Tests how button type lines are read. A line counts as a type when it has a name and a colon and
 * is not a continuation. names lists those types in order, and DefinitionLineIndex maps a type's
 * number to its line. readTemplate joins a template with the continuation lines that follow it.
 */
#include "panelui/buttons/ButtonTypeList.h"

#include <gtest/gtest.h>

using namespace ButtonTypes;

TEST(ButtonTypeList, LinesOfNoTypeAreNotListedButKeepTheOthersInPlace) {
    const QStringList lines = {"Switch:a",     "",      "just a note", "<-- Looks:like a type",
                               "Heater:b -->", "<-- c", "Sensor:d",    "Other:"};
    EXPECT_EQ(names(lines), QStringList({"Switch", "Heater", "Sensor", "Other"}));
    const int expected[] = {0, 4, 6, 7, -1};
    for (int entry = 0; entry < 5; ++entry)
        EXPECT_EQ(DefinitionLineIndex(lines, entry), expected[entry]) << entry;
    EXPECT_EQ(DefinitionLineIndex(lines, -1), -1);
    EXPECT_EQ(*readTemplate(lines, 2), "d");
    // Other's template is empty, which is a value and not a missing template.
    EXPECT_EQ(*readTemplate(lines, 3), "");
}

TEST(ButtonTypeList, TemplatesJoinTheirContinuationLines) {
    const struct {
        const char* what;
        QStringList lines;
        std::optional<QString> templ;
    } cases[] = {
        {"one line, a colon in the template", {"T:a:b"}, "a:b"},
        {"two lines", {"T:ab| -->", "<-- cd"}, "ab|cd"},
        {"a chain", {"T:a -->", "<-- b -->", "<-- c"}, "abc"},
        {"the next line is another type", {"T:a -->", "U:b"}, std::nullopt},
        {"the continuation lacks its blank", {"T:a -->", "<--b"}, std::nullopt},
        {"the last line goes on", {"T:a -->"}, std::nullopt},
        {"the chain breaks later", {"T:a -->", "<-- b -->", ""}, std::nullopt},
        {"no such type", {"no type here"}, std::nullopt},
    };
    // A template is returned only if every line marked as continued is followed by a continuation
    // line with its blank.
    for (const auto& c : cases)
        EXPECT_EQ(readTemplate(c.lines, 0), c.templ) << c.what;
}
