/*
 * Table-driven test of iniStrToIntDef. Each row feeds a string and expects either its integer or
 * the default -999 passed on every call. The rows fix which hex prefixes count (0x, 0X, $, x, X)
 * and show that leading blanks are skipped while trailing or inner ones are refused. They also pin
 * the 32-bit range and show that 32 hex bits wrap to a negative int.
 */
#include "editor/definitions/IniInteger.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// name becomes the generated test's suffix through CaseName.
struct IniCase {
    const char* name;
    const char* text;
    int expected;
};

// Prints the input and the expected number, so a failing row shows both.
void PrintTo(const IniCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" -> " << c.expected;
}

class IniIntegerTest : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniIntegerTest, ConvertsOrGivesDefault) {
    const IniCase c = GetParam();
    // Worked rows: "0xFFFFFFFF" gives -1 while "2147483648" gives the default. Hex is thus taken
    // as 32 raw bits, and decimal as a signed int that must fit.
    EXPECT_EQ(iniStrToIntDef(QString::fromUtf8(c.text), -999), c.expected) << c.text;
}

// -999 is the reader's default in every row.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniIntegerTest,
    ::testing::Values(IniCase{"HexWith0x", "0x1F", 31}, IniCase{"HexWith0X", "0X1F", 31},
                      IniCase{"HexWithDollar", "$1F", 31}, IniCase{"HexWithX", "x1F", 31},
                      IniCase{"HexWithCapitalXAndMixedCase", "X1f", 31},
                      IniCase{"HexDigitsWithoutPrefix", "1F", -999}, IniCase{"Empty", "", -999},
                      IniCase{"Negative", "-3", -3}, IniCase{"PlusSign", "+7", 7},
                      IniCase{"PrefixWithoutDigits", "0x", -999}, IniCase{"LeadingBlanks", "  12", 12},
                      IniCase{"TrailingBlank", "12 ", -999}, IniCase{"BlankInside", "1 2", -999},
                      IniCase{"LargestInt32", "2147483647", 2147483647},
                      IniCase{"BeyondInt32", "2147483648", -999},
                      IniCase{"SmallestInt32", "-2147483648", -2147483647 - 1},
                      IniCase{"HexOf32BitsWrapsToNegative", "0xFFFFFFFF", -1},
                      IniCase{"HexBeyond32Bits", "0x123456789", -999}, IniCase{"DollarAlone", "$", -999},
                      IniCase{"MinusAlone", "-", -999}, IniCase{"BlankAfterMinus", "- 3", -999},
                      IniCase{"NegativeHex", "-0x10", -16}, IniCase{"PrefixTwice", "0x0x1", -999},
                      IniCase{"LeadingZeros", "007", 7}, IniCase{"Fraction", "1.5", -999},
                      IniCase{"FullWidthDigit", "\xEF\xBC\x91", -999}),
    CaseName());

} // namespace
