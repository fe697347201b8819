#include "widgets/BoundedTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// An edit of at most twenty characters (a line break counting two, as CR
// LF), in three lines of at most six.
struct SmallEdit {
    SmallEdit() {
        edit.show();
        edit.setFocus();
    }
    void select(int from, int to) {
        QTextCursor c = edit.textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
    }
    void paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    }
    BoundedTextEdit edit{TextBound{20, 3, 6}};
    QSignalSpy refused{&edit, &BoundedTextEdit::refused};
};

} // namespace

TEST(BoundedTextEdit, TypingStopsAtEachBound) {
    SmallEdit e;
    QTest::keyClicks(&e.edit, "abcdefg"); // a line of seven
    EXPECT_EQ(e.edit.toPlainText(), QStringLiteral("abcdef"));
    EXPECT_EQ(e.refused.count(), 1);
    QTest::keyClick(&e.edit, Qt::Key_Return);
    QTest::keyClicks(&e.edit, "gh");
    QTest::keyClick(&e.edit, Qt::Key_Return);
    QTest::keyClicks(&e.edit, "ij");
    // A break after the third line starts no fourth; a character would.
    QTest::keyClick(&e.edit, Qt::Key_Return);
    QTest::keyClicks(&e.edit, "k");
    EXPECT_EQ(e.edit.toPlainText(), QStringLiteral("abcdef\ngh\nij\n"));
    EXPECT_EQ(e.refused.count(), 2);

    QTest::keyClick(&e.edit, Qt::Key_Backspace);
    QTest::keyClicks(&e.edit, "klmno");
    EXPECT_EQ(e.edit.toPlainText(), QStringLiteral("abcdef\ngh\nijklmn"));
    EXPECT_EQ(e.refused.count(), 3);
    // 18 characters, breaks counting two: two more, and no further.
    QTest::keyClick(&e.edit, Qt::Key_Up);
    QTest::keyClick(&e.edit, Qt::Key_End);
    QTest::keyClicks(&e.edit, "xyz");
    EXPECT_EQ(e.edit.toPlainText(), QStringLiteral("abcdef\nghxy\nijklmn"));
    EXPECT_EQ(e.edit.storedLength(), 20);
    EXPECT_EQ(e.refused.count(), 4);

    // Deleting and moving pass; what replaces a selection counts without it.
    e.select(0, 6);
    QTest::keyClicks(&e.edit, "Z");
    EXPECT_EQ(e.edit.toPlainText(), QStringLiteral("Z\nghxy\nijklmn"));
    EXPECT_EQ(e.refused.count(), 4);
}

TEST(BoundedTextEdit, APasteThatWouldPassABoundIsRefusedWhole) {
    struct Case {
        const char* pasted;
        bool taken;
    };
    // Pasted after "ab", every line break becomes a CR LF.
    const Case cases[] = {
        {"cdef", true},                 // a line of six
        {"cdefg", false},               // seven
        {"c\r\ndefghi\nj", true},       // three lines: 3 + 2 + 6 + 2 + 1 = 14
        {"c\nd\ne\nf", false},          // four lines
        {"c\nd\n", true},               // the last break starts no line
        {"c\rdefghi\rjklmn", true},     // a lone CR breaks the line too: 3 + 2 + 6 + 2 + 5 = 18
        {"cdef\nghijkl\nmnopq", false}, // 6 + 2 + 6 + 2 + 5 = 21
        {"c\n1234567\n", false},        // a line of seven in the middle
    };
    for (const Case& c : cases) {
        SmallEdit e;
        QTest::keyClicks(&e.edit, "ab");
        e.paste(QString::fromLatin1(c.pasted));
        EXPECT_EQ(e.edit.toPlainText() != QStringLiteral("ab"), c.taken) << c.pasted;
        EXPECT_EQ(e.refused.count(), c.taken ? 0 : 1) << c.pasted;
    }

    // Over a selection, what it replaces counts no more.
    SmallEdit e;
    QTest::keyClicks(&e.edit, "abcdef");
    e.select(0, 4);
    e.paste(QStringLiteral("WXYZ"));
    EXPECT_EQ(e.edit.toPlainText(), QStringLiteral("WXYZef"));
    e.select(4, 6);
    e.paste(QStringLiteral("\nshort\nlast"));
    EXPECT_EQ(e.edit.toPlainText(), QStringLiteral("WXYZ\nshort\nlast"));
    EXPECT_EQ(e.refused.count(), 0);
}
