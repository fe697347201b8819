#include "editor/definitions/IniInteger.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    int expected;
};

class IniIntegerTest : public ::testing::TestWithParam<Case> {};

TEST_P(IniIntegerTest, ConvertsOrGivesDefault) {
    const Case c = GetParam();
    EXPECT_EQ(iniStrToIntDef(QString::fromUtf8(c.text), -999), c.expected) << c.text;
}

// -999 is the reader's default in every row.
INSTANTIATE_TEST_SUITE_P(Rules, IniIntegerTest,
                         ::testing::Values(Case{"0x1F", 31}, Case{"0X1F", 31}, Case{"$1F", 31},
                                           Case{"x1F", 31}, Case{"X1f", 31}, Case{"1F", -999}, Case{"", -999},
                                           Case{"-3", -3}, Case{"+7", 7}, Case{"0x", -999}, Case{"  12", 12},
                                           Case{"12 ", -999}, Case{"1 2", -999},
                                           Case{"2147483647", 2147483647}, Case{"2147483648", -999},
                                           Case{"-2147483648", -2147483647 - 1}, Case{"0xFFFFFFFF", -1},
                                           Case{"0x123456789", -999}, Case{"$", -999}, Case{"-", -999},
                                           Case{"- 3", -999}, Case{"-0x10", -16}, Case{"0x0x1", -999},
                                           Case{"007", 7}, Case{"1.5", -999}, Case{"\xEF\xBC\x91", -999}));

} // namespace
