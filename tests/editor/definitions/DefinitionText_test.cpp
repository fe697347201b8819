#include "editor/definitions/DefinitionText.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

const QStringList Lines = decodeDefinitionLines(QByteArray("top=before any header\r\n"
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

struct Case {
    const char* name;
    const char* section;
    const char* key;
    const char* expected; // nullptr: the default
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.section << '/' << c.key;
}

class LineScanTest : public ::testing::TestWithParam<Case> {};

TEST_P(LineScanTest, FindsValueOrDefault) {
    const Case c = GetParam();
    const QString got = scanDefinitionValue(Lines, QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                            QStringLiteral("<def>"));
    EXPECT_EQ(got, c.expected ? QString::fromUtf8(c.expected) : QStringLiteral("<def>"))
        << c.section << "/" << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LineScanTest,
    ::testing::Values(Case{"FirstOfTwoKeysWins", "General", "Name", "First"},
                      Case{"BlankBeforeEqualsIsNoKey", "General", "Spaced", nullptr},
                      Case{"KeysAreCaseSensitive", "General", "name", "lower"},
                      Case{"KeyInOtherCaseIsMissing", "General", "NAME", nullptr},
                      Case{"SectionsAreCaseSensitive", "general", "Name", nullptr},
                      Case{"ValuesAreUntrimmed", "General", "Trail", "5 "},
                      Case{"OnlyTheFirstEqualsSeparates", "General", "Formula", "[Value]*2=x"},
                      Case{"BlankAtLineStartIsNoKey", "General", "Lead", nullptr},
                      Case{"SecondBlockIsNeverRead", "General", "Later", nullptr},
                      Case{"LinesBeforeAnyHeaderBelongToNone", "General", "top", nullptr},
                      Case{"HeaderWithTrailingBlankDoesNotNameItsWord", "Blank", "Key", nullptr},
                      Case{"HeaderWithTrailingBlankKeepsTheBracketInItsName", "Blank]", "Key", "in blank"},
                      Case{"HeaderWithoutBracketLosesItsLastLetter", "NoClos", "Key", "in noclos"},
                      Case{"MissingSection", "Missing", "Key", nullptr}),
    CaseName());

TEST(DefinitionText, DecodesBomsAndCodePage) {
    EXPECT_EQ(decodeDefinitionLines(QByteArray("\xEF\xBB\xBFK=\xC3\xA9")),
              QStringList{QStringLiteral("K=\u00E9")});
    EXPECT_EQ(decodeDefinitionLines(QByteArray("\xFF\xFEK\0=\0\xAC\x20", 8)),
              QStringList{QStringLiteral("K=\u20AC")});
    EXPECT_EQ(decodeDefinitionLines(QByteArray("\xFE\xFF\0K\0=\x20\xAC", 8)),
              QStringList{QStringLiteral("K=\u20AC")});
    // No BOM: Windows-1252, where 0x80 is the euro sign and 0xE9 is e-acute.
    EXPECT_EQ(decodeDefinitionLines(QByteArray("K=\x80\xE9")), QStringList{QStringLiteral("K=\u20AC\u00E9")});
}

TEST(DefinitionText, SplitsAtCrLfAndCrLf) {
    EXPECT_EQ(decodeDefinitionLines("a\rb\nc\r\nd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(decodeDefinitionLines("a\r\n\r\nb\n"), (QStringList{"a", "", "b"}));
}

TEST(DefinitionText, TypeNames) {
    EXPECT_TRUE(isValidTypeName(QStringLiteral("Relay_8ch2")));
    for (const char* bad : {"", "../x", "a b", "a.b", "a/b", "\xC3\xA9t\xC3\xA9", "a-b"})
        EXPECT_FALSE(isValidTypeName(QString::fromUtf8(bad))) << bad;
}

} // namespace
