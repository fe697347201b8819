#include "editor/common/LongTimeText.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ZoneCase {
    const char* locale;
    const char* expected; // 13:05:09 in that locale
};

void PrintTo(const ZoneCase& c, std::ostream* out) {
    *out << c.locale;
}

// Locale data write some blanks as no-break spaces, depending on their version.
QString plainBlanks(QString text) {
    return text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
}

class LongTimeTextTest : public ::testing::TestWithParam<ZoneCase> {};

// The time reads as the locale writes it, and never ends in a zone name.
TEST_P(LongTimeTextTest, ShowsTheLongTimeWithoutItsZone) {
    const QLocale locale(QString::fromLatin1(GetParam().locale));
    ASSERT_TRUE(locale.timeFormat(QLocale::LongFormat).contains(QLatin1Char('t')));
    EXPECT_EQ(plainBlanks(LongTimeText::text(locale, QTime(13, 5, 9))),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Locales, LongTimeTextTest,
                         ::testing::Values(ZoneCase{"C", "13:05:09"}, ZoneCase{"en_US", "1:05:09 PM"},
                                           ZoneCase{"de_DE", "13:05:09"}, ZoneCase{"fr_FR", "13:05:09"}),
                         [](const ::testing::TestParamInfo<ZoneCase>& info) {
                             return std::string(info.param.locale);
                         });

// The zone may stand first or last, in any length; quoted text keeps its "t".
TEST(LongTimeText, TakesOutOnlyTheZoneField) {
    struct Format {
        const char* format;
        const char* kept;
    };
    const Format formats[] = {
        {"h:mm:ss AP t", "h:mm:ss AP"},
        {"tttt HH:mm:ss", "HH:mm:ss"},
        {"HH 'h' mm 'min' ss 's' t", "HH 'h' mm 'min' ss 's'"},
        {"'at' HH:mm:ss", "'at' HH:mm:ss"},
        {"HH:mm:ss", "HH:mm:ss"},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.format);
        EXPECT_EQ(LongTimeText::stripZone(QString::fromLatin1(f.format)), QString::fromLatin1(f.kept));
    }
}

} // namespace
