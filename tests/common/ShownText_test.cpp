#include "common/ShownText.h"
#include "common/TextBound.h"

#include <gtest/gtest.h>

namespace {

const QString Mark(CutMark);

} // namespace

// A text up to the length a window shows is shown whole; a longer one as its
// beginning and the cut mark, never half of a surrogate pair.
TEST(ShownText, ALongTextShowsItsBeginning) {
    const QString pair = QStringLiteral("\U0001F600");
    const struct {
        const char* what;
        QString text;
        QString shown;
    } cases[] = {
        {"empty", QString(), QString()},
        {"as long as shown", QString(ShownTextLength, 'a'), QString(ShownTextLength, 'a')},
        {"one longer", QString(ShownTextLength + 1, 'a'), QString(ShownTextLength, 'a') + Mark},
        {"a pair across the cut", QString(ShownTextLength - 1, 'a') + pair + "b",
         QString(ShownTextLength - 1, 'a') + Mark},
        {"a pair before the cut", QString(ShownTextLength - 2, 'a') + pair + "b",
         QString(ShownTextLength - 2, 'a') + pair + Mark},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownText(c.text), c.shown) << c.what;
}

// What a window shows of a text past its bound: whole lines while they fit,
// a line too long cut with the mark, a last line of the mark for lines left
// out, and only the beginning of a huge text looked at. It always holds
// within the bound.
TEST(ShownText, ATextPastItsBoundIsCutWithinIt) {
    const TextBound bound{100, 4, 10};
    const struct {
        const char* what;
        QString text;
        QString shown;
    } cases[] = {
        {"a line too long", "ab\r\n" + QString(11, 'x') + "\ncd", "ab\n" + QString(9, 'x') + Mark + "\ncd"},
        {"lines left out", "1\r\n2\r3\n4\r\n5", "1\n2\n3\n" + Mark},
        {"too long in all", QString("123456789\r\n").repeated(12), QString("123456789\n").repeated(3) + Mark},
        // Four times the length is looked at: "z" lies past it.
        {"past what is looked at", QString(398, 'y') + "\r\nz", QString(9, 'y') + Mark + "\n" + Mark},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(bound.holds(c.text)) << c.what;
        const QString shown = bound.cut(c.text);
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_TRUE(bound.holds(shown)) << c.what;
    }
}
