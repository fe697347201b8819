/*
 * Drives the Android UID tool window through the main window's menu action. The fixture triggers
 * the action, activates the window and finds its text memo and make button. The tests check that
 * the window has no owner, is not modal, and only hides on close. They also check that the make
 * button rewrites the pasted text and copies it.
 */
#include "app/shell/MainFrm.h"
#include "panelui/export/ui/AndroidUIDFrm.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AndroidUIDFrmTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.show();
        QAction* item = main.action("UIDEditorforAndroidToolMnI");
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        // main.window(&WindowTable::uid) gives the window the trigger made; a later trigger
        // returns the same one, as the first test checks.
        tool = main.window(&WindowTable::uid);
        ASSERT_NE(tool, nullptr);
        // Activated and waited for, so key clicks and the paste shortcut reach its widgets.
        QApplication::setActiveWindow(tool);
        ASSERT_TRUE(QTest::qWaitForWindowActive(tool));
        memo = tool->findChild<QPlainTextEdit*>("UIDMem");
        make = tool->findChild<QPushButton*>("MakeBtn");
        ASSERT_TRUE(memo && make);
    }

    Workspace workspace;
    TMainFrm main{workspace};
    TAndroidUIDFrm* tool = nullptr;
    QPlainTextEdit* memo = nullptr;
    QPushButton* make = nullptr;
};

} // namespace

TEST_F(AndroidUIDFrmTest, AToolWindowOfItsOwnThatHidesOnClose) {
    EXPECT_EQ(main.action("UIDEditorforAndroidToolMnI")->text(), "UID Editor for Android Interface");
    EXPECT_EQ(tool->windowTitle(), "UID Preparation Tool for Android Interface");
    EXPECT_EQ(make->text(), "Add Get Command to Menu Commands and Copy to Clipboard");
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_FALSE(tool->isModal());
    EXPECT_EQ(tool->parentWidget(), nullptr); // no window owns it
    EXPECT_TRUE(tool->isWindow());
    EXPECT_EQ(tool->windowType(), Qt::Window);
    QTest::keyClicks(memo, "kept");
    tool->close();
    EXPECT_FALSE(tool->isVisible());
    main.action("UIDEditorforAndroidToolMnI")->trigger();
    // Triggering again shows the same object, and the typed text surviving proves that closing
    // only hid it.
    EXPECT_EQ(main.window(&WindowTable::uid), tool);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(memo->toPlainText(), "kept");
}

TEST_F(AndroidUIDFrmTest, AddsTheGetCommandAndCopies) {
    // Pasted as the user does.
    QApplication::clipboard()->setText("Lights\n61,A,,G1,,,,,M1;;M2:Hall|R-RULE 1\n61,B,,,,,,,M3:Porch");
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(make, Qt::LeftButton);
    // In the line whose fourth field is G1, each M entry gains -G1, so M1 becomes M1-G1 and M2
    // becomes M2-G1, while the 61,B line, which has no such field, stays as pasted.
    const QString once = "Lights\n61,A,,G1,,,,,M1-G1;;M2-G1:Hall|R-RULE 1\n61,B,,,,,,,M3:Porch";
    EXPECT_EQ(memo->toPlainText(), once);
    EXPECT_EQ(QApplication::clipboard()->text(), once);
    EXPECT_EQ(memo->textCursor().selectedText().size(), once.size());
    // A second press joins the command again.
    QTest::mouseClick(make, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Lights\n61,A,,G1,,,,,M1-G1-G1;;M2-G1-G1:Hall|R-RULE 1\n61,B,,,,,,,M3:Porch");
}
