#include "editor/tree/NodeTexts.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

TEST(NodeTexts, EqualTextsShareOneIdUntilTheirLastUseIsReleased) {
    NodeTexts texts;
    EXPECT_EQ(texts.take(QString()), NodeTexts::Empty);
    const NodeTexts::Id a = texts.take(QStringLiteral("Relay 1"));
    EXPECT_EQ(texts.take(QString(QStringLiteral("Relay 1"))), a); // another string, the same text
    const NodeTexts::Id b = texts.take(QStringLiteral("Relay 2"));
    EXPECT_NE(a, b);
    EXPECT_EQ(texts.text(a), QStringLiteral("Relay 1"));
    EXPECT_EQ(texts.count(), 2);

    texts.release(a);
    EXPECT_EQ(texts.text(a), QStringLiteral("Relay 1")); // one use is left
    texts.release(a);
    EXPECT_EQ(texts.count(), 1);
    // Its id serves the next new text; a stale release of it changes nothing.
    const NodeTexts::Id c = texts.take(QStringLiteral("Kitchen"));
    EXPECT_EQ(c, a);
    texts.release(NodeTexts::Empty);
    texts.release(999);
    EXPECT_EQ(texts.text(c), QStringLiteral("Kitchen"));
    EXPECT_EQ(texts.text(b), QStringLiteral("Relay 2"));
}

// Many texts taken and released in a random order, beside a plain map of
// what each should be: every lookup must still find its text after the
// table has grown, been made room in halfway, and entries have moved back
// into freed slots and their characters together.
TEST(NodeTexts, KeepsEveryTextThroughGrowthAndRemovals) {
    NodeTexts texts;
    std::map<QString, std::pair<NodeTexts::Id, int>> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        if (step == 10000)
            texts.reserve({4000, 40000});
        // Long enough that the characters of released texts are packed away
        // several times on the way; held a byte a character (ASCII and
        // Latin-1 letters) or two (a euro sign).
        const unsigned n = random() % 3000;
        const QString mark = n % 3 == 0   ? QStringLiteral("\u20ac")
                             : n % 3 == 1 ? QStringLiteral("\u00e9")
                                          : QString();
        const QString text = QStringLiteral("node text %1").arg(n) + mark;
        const auto known = expected.find(text);
        if (known != expected.end() && random() % 2 == 0) {
            texts.release(known->second.first);
            if (--known->second.second == 0)
                expected.erase(known);
            continue;
        }
        const NodeTexts::Id id = texts.take(text);
        if (known != expected.end()) {
            ASSERT_EQ(id, known->second.first) << text.toStdString();
            ++known->second.second;
        } else {
            expected[text] = {id, 1};
        }
    }
    ASSERT_EQ(texts.count(), int(expected.size()));
    for (const auto& [text, entry] : expected) {
        EXPECT_EQ(texts.text(entry.first), text);
        EXPECT_EQ(texts.take(text), entry.first); // found by its text, not made anew
    }
}

} // namespace
