/*
 * Checks the definition-text helpers against fixed inputs. A parameterised table runs
 * scanDefinitionText over one decoded sample text and compares each section/key lookup with its
 * expected value or a default marker. Plain tests cover byte decoding, line splitting and
 * type-name checks. The sample is built once through decodeDefinitionText, so the scan cases also
 * depend on how that decoding ends lines.
 */
#include "editor/definitions/DefinitionText.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// One text serves every scan case. It mixes CR LF, CR and LF endings, and has a line before any
// header, a blank line and a comment. It also has a repeated key, a key in another case and blanks
// around keys. Among its headers are one with a trailing blank, one without its closing bracket
// and a second [General] block whose key must stay unread.
const QString Text = decodeDefinitionText(QByteArray("top=before any header\r\n"
                                                     "[General]\r\n"
                                                     "\r\n"
                                                     "; a comment line\n"
                                                     "Name=First\n"
                                                     "Name=Second\n"
                                                     "Spaced =no\n"
                                                     "name=lower\n"
                                                     "Trail=5 \n"
                                                     "Formula=[Value]*2=x\n"
                                                     " Lead=no\n"
                                                     "[Blank] \r"
                                                     "Key=in blank\r"
                                                     "[NoClose\n"
                                                     "Key=in noclos\n"
                                                     "[General]\n"
                                                     "Later=second block\n"));

// One row of the scan table: name labels the generated test through CaseName, section and key are
// the question, and expected is the answer.
struct ScanCase {
    const char* name;
    const char* section;
    const char* key;
    const char* expected; // nullptr: the default
};

// Prints only section/key, so a failing row is named by its question; without a PrintTo, gtest
// prints a struct as raw bytes.
void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.section << '/' << c.key;
}

class LineScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(LineScanTest, FindsValueOrDefault) {
    const ScanCase c = GetParam();
    // A miss gives an empty optional, and value_or puts the "<def>" marker in its place, so a miss
    // and a found empty value compare differently.
    const QString got = scanDefinitionText(Text, QString::fromUtf8(c.section), QString::fromUtf8(c.key))
                            .value_or(QStringLiteral("<def>"))
                            .toString();
    // A null expected maps to the same marker, so a row with nullptr asserts that the key is not
    // found.
    EXPECT_EQ(got, c.expected ? QString::fromUtf8(c.expected) : QStringLiteral("<def>"))
        << c.section << "/" << c.key;
}

// Worked rows: the header line "[NoClose" answers to "NoClos", the text between its first and last
// character, and "[Blank] " answers to "Blank]" the same way. Only the first Name line and the
// first [General] block are ever read.
INSTANTIATE_TEST_SUITE_P(
    Rules, LineScanTest,
    ::testing::Values(ScanCase{"FirstOfTwoKeysWins", "General", "Name", "First"},
                      ScanCase{"BlankBeforeEqualsIsNoKey", "General", "Spaced", nullptr},
                      ScanCase{"KeysAreCaseSensitive", "General", "name", "lower"},
                      ScanCase{"KeyInOtherCaseIsMissing", "General", "NAME", nullptr},
                      ScanCase{"SectionsAreCaseSensitive", "general", "Name", nullptr},
                      ScanCase{"ValuesAreUntrimmed", "General", "Trail", "5 "},
                      ScanCase{"OnlyTheFirstEqualsSeparates", "General", "Formula", "[Value]*2=x"},
                      ScanCase{"BlankAtLineStartIsNoKey", "General", "Lead", nullptr},
                      ScanCase{"SecondBlockIsNeverRead", "General", "Later", nullptr},
                      ScanCase{"LinesBeforeAnyHeaderBelongToNone", "General", "top", nullptr},
                      ScanCase{"HeaderWithTrailingBlankDoesNotNameItsWord", "Blank", "Key", nullptr},
                      ScanCase{"HeaderWithTrailingBlankKeepsTheBracketInItsName", "Blank]", "Key",
                               "in blank"},
                      ScanCase{"HeaderWithoutBracketLosesItsLastLetter", "NoClos", "Key", "in noclos"},
                      ScanCase{"MissingSection", "Missing", "Key", nullptr}),
    CaseName());

// Each input must come out as the single line "K=" followed by one non-ASCII letter. The leading
// marker bytes of the first three inputs never show up in the text.
TEST(DefinitionText, DecodesBomsAndCodePage) {
    EXPECT_EQ(decodeDefinitionLines(QByteArray("\xEF\xBB\xBFK=\xC3\xA9")),
              QStringList{QStringLiteral("K=\u00E9")});
    // The length 8 is given because these bytes hold NULs, where the char* constructor would stop.
    EXPECT_EQ(decodeDefinitionLines(QByteArray("\xFF\xFEK\0=\0\xAC\x20", 8)),
              QStringList{QStringLiteral("K=\u20AC")});
    EXPECT_EQ(decodeDefinitionLines(QByteArray("\xFE\xFF\0K\0=\x20\xAC", 8)),
              QStringList{QStringLiteral("K=\u20AC")});
    // No BOM: Windows-1252, where 0x80 is the euro sign and 0xE9 is e-acute.
    EXPECT_EQ(decodeDefinitionLines(QByteArray("K=\x80\xE9")), QStringList{QStringLiteral("K=\u20AC\u00E9")});
}

// Each of CR, LF and CR LF ends one line, and a CR LF pair counts once. The second call's two
// pairs give one empty line between a and b, and its final LF adds no empty last line.
TEST(DefinitionText, SplitsAtCrLfAndCrLf) {
    EXPECT_EQ(decodeDefinitionLines("a\rb\nc\r\nd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(decodeDefinitionLines("a\r\n\r\nb\n"), (QStringList{"a", "", "b"}));
}

// Letters, digits and underscores pass. An empty name, blanks, dots, slashes, hyphens and bytes
// outside ASCII each fail.
TEST(DefinitionText, TypeNames) {
    EXPECT_TRUE(isValidTypeName(QStringLiteral("Relay_8ch2")));
    for (const char* bad : {"", "../x", "a b", "a.b", "a/b", "\xC3\xA9t\xC3\xA9", "a-b"})
        EXPECT_FALSE(isValidTypeName(QString::fromUtf8(bad))) << bad;
}

} // namespace
