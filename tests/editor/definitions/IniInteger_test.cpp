#include "editor/definitions/IniInteger.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* text;
    int expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.text << "\" -> " << c.expected;
}

class IniIntegerTest : public ::testing::TestWithParam<Case> {};

TEST_P(IniIntegerTest, ConvertsOrGivesDefault) {
    const Case c = GetParam();
    EXPECT_EQ(iniStrToIntDef(QString::fromUtf8(c.text), -999), c.expected) << c.text;
}

// -999 is the reader's default in every row.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniIntegerTest,
    ::testing::Values(
        Case{"HexWith0x", "0x1F", 31}, Case{"HexWith0X", "0X1F", 31}, Case{"HexWithDollar", "$1F", 31},
        Case{"HexWithX", "x1F", 31}, Case{"HexWithCapitalXAndMixedCase", "X1f", 31},
        Case{"HexDigitsWithoutPrefix", "1F", -999}, Case{"Empty", "", -999}, Case{"Negative", "-3", -3},
        Case{"PlusSign", "+7", 7}, Case{"PrefixWithoutDigits", "0x", -999}, Case{"LeadingBlanks", "  12", 12},
        Case{"TrailingBlank", "12 ", -999}, Case{"BlankInside", "1 2", -999},
        Case{"LargestInt32", "2147483647", 2147483647}, Case{"BeyondInt32", "2147483648", -999},
        Case{"SmallestInt32", "-2147483648", -2147483647 - 1},
        Case{"HexOf32BitsWrapsToNegative", "0xFFFFFFFF", -1}, Case{"HexBeyond32Bits", "0x123456789", -999},
        Case{"DollarAlone", "$", -999}, Case{"MinusAlone", "-", -999}, Case{"BlankAfterMinus", "- 3", -999},
        Case{"NegativeHex", "-0x10", -16}, Case{"PrefixTwice", "0x0x1", -999}, Case{"LeadingZeros", "007", 7},
        Case{"Fraction", "1.5", -999}, Case{"FullWidthDigit", "\xEF\xBC\x91", -999}),
    CaseName());

} // namespace
