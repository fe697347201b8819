/*
 * Checks the masked access-key line edit. It starts in password echo, its reveal eye switches it
 * to normal echo and back, and it stops at eight characters. The last test checks that typing,
 * toggling and the accessible value never put the typed key into Qt's log. LogCapture swaps in its
 * own message handler for its lifetime and collects every message under a mutex, so that test can
 * scan everything that was logged.
 */
#include "widgets/AccessKeyEdit.h"

#include "support/RevealEye.h"

#include <QAccessible>
#include <QAction>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Every message Qt logs while it is alive, whatever its kind.
class LogCapture {
public:
    LogCapture() {
        Active = this;
        // The previous handler is kept only so the destructor can restore it. Messages that arrive
        // while the capture is alive are stored, not passed on to it.
        Previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(Previous);
        Active = nullptr;
    }
    QStringList lines() const {
        const QMutexLocker lock(&Mutex);
        return Lines;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        // A message that comes in after the destructor has cleared Active is dropped.
        if (Active) {
            const QMutexLocker lock(&Active->Mutex);
            Active->Lines << message;
        }
    }

    // There is one slot, so a second live capture would take over from the first.
    static inline LogCapture* Active = nullptr;
    QtMessageHandler Previous = nullptr;
    mutable QMutex Mutex;
    QStringList Lines;
};

struct AccessKeyEditTest : ::testing::Test {
    void SetUp() override {
        window.resize(300, 60);
        edit->setGeometry(10, 10, 200, 28);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        eye = revealEyeOf(*edit);
        ASSERT_NE(eye, nullptr);
    }

    QWidget window;
    // The window is declared first, so it exists when the edit is created; as the edit's parent it
    // also deletes it.
    AccessKeyEdit* edit = new AccessKeyEdit(&window);
    QToolButton* eye = nullptr;
};

TEST_F(AccessKeyEditTest, MaskedUntilTheEyeShowsItAndMaskedAgainOnTheSecondClick) {
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->objectName(), QString()); // the window names it
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("1234abcd"));
    EXPECT_EQ(edit->text(), "1234abcd");
    // In password echo the shown text differs from the real text and holds none of the typed
    // digits.
    EXPECT_NE(edit->displayText(), edit->text());
    EXPECT_FALSE(edit->displayText().contains(QStringLiteral("1234")));

    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(edit->displayText(), "1234abcd");
    // Shown, it is still edited as typed.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("e"));
    EXPECT_EQ(edit->displayText(), "1234abce");

    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->text(), "1234abce");
    EXPECT_FALSE(edit->displayText().contains(QStringLiteral("1234")));
}

TEST_F(AccessKeyEditTest, TakesAtMostEightCharacters) {
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("0123456789AB"));
    EXPECT_EQ(edit->text(), "01234567");
}

// Typing, showing, hiding and reading the key aloud log nothing of it.
TEST_F(AccessKeyEditTest, TheKeyNeverAppearsInTheLog) {
    // The capture is made after SetUp, so it holds only what this test's own steps log.
    const LogCapture log;
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("C0FFEE42"));
    QTest::mouseClick(eye, Qt::LeftButton);
    QTest::mouseClick(eye, Qt::LeftButton);
    // A screen reader reads the masked key.
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(edit)) {
        EXPECT_FALSE(a->text(QAccessible::Value).contains(QStringLiteral("C0FFEE42")));
    }
    // Logging a known line first proves the handler is collecting, so an empty capture cannot pass
    // the check below.
    qDebug() << "access key edit used"; // the capture works
    const QStringList lines = log.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("access key edit used")));
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("C0FFEE42"), Qt::CaseInsensitive)) << line.toStdString();
}

} // namespace
