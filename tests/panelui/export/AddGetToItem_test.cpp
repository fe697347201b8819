#include "panelui/export/AddGetToItem.h"
#include "panelui/export/PageCommands.h"

#include <gtest/gtest.h>

TEST(AddGetToItem, JoinsTheGetCommandToEveryMenuCommand) {
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"61,AABBCC01,,AABBCC03,,,,,AABBCC05;AABBCC06:Hall",
         "61,AABBCC01,,AABBCC03,,,,,AABBCC05-AABBCC03;AABBCC06-AABBCC03:Hall"},
        // Empty menu commands stay empty but keep their ";".
        {"61,A,,G1,,,,,;X;:T|rule", "61,A,,G1,,,,,;X-G1;:T|rule"},
        {"61,A,,G1,,,,,:T", "61,A,,G1,,,,,:T"},
        // Only the first ":" ends the fields; the rest of the line stays.
        {"61,A,,G1,,,,,M:T:x|y", "61,A,,G1,,,,,M-G1:T:x|y"},
        // Not a button line with a get-state command: unchanged.
        {"no colon, here", "no colon, here"},
        {"61,A,,,,,,,M:T", "61,A,,,,,,,M:T"},
        {"61,A,,G1,,,,M:T", "61,A,,G1,,,,M:T"},
        {"61,A,,G1,,,,,M,X:T", "61,A,,G1,,,,,M,X:T"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddGetToItem(c.line), c.expected) << c.line;
}

TEST(AddGetToItem, TwiceJoinsTwice) {
    const QString once = AddGetToItem("61,A,,G1,,,,,M1;M2:T");
    EXPECT_EQ(AddGetToItem(once), "61,A,,G1,,,,,M1-G1-G1;M2-G1-G1:T");
}

TEST(MergePageCommands, TakesEachCommandOnceInUpperCase) {
    const struct {
        const char* pending;
        const char* expected;
    } cases[] = {
        {"aabbcc05-AABBCC05-DDEEFF01", "AABBCC05-DELAY250-DDEEFF01-DELAY250"},
        // Pieces of six characters or fewer are no command.
        {"AABBCC-0102-DDEEFF01", "DDEEFF01-DELAY250"},
        {"--AABBCC0501--", "AABBCC0501-DELAY250"},
        {"", ""},
        {"ABC", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MergePageCommands(c.pending), c.expected) << c.pending;
}
