#include "app/shell/MainFrm.h"
#include "app/shell/OptionsFrm.h"
#include "app/shell/WindowTable.h"
#include "editor/calculator/ui/QCalcFrm.h"
#include "widgets/GlyphLabel.h"
#include "workspace/Workspace.h"
#include "workspace/ui/ToolWindow.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

struct WindowTableTest : ::testing::Test {
    void SetUp() override {
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    // The user's way to a tool: the Tools glyph, then the item of its menu.
    void clickToolsItem(const WindowRow& row) {
        QTest::mouseClick(main.glyph(QStringLiteral("ToolsLbl")), Qt::LeftButton);
        auto* menu = main.findChild<QMenu*>(QStringLiteral("ToolsPMn"));
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
        QAction* item = main.action(row.menuItem);
        ASSERT_NE(item, nullptr) << row.menuItem.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    // The windows of the run with this object name: the tools have no
    // parent, so every top-level window counts.
    static int windowsNamed(const QString& name) {
        int count = 0;
        for (const QWidget* window : QApplication::topLevelWidgets())
            count += window->objectName() == name ? 1 : 0;
        return count;
    }

    Workspace workspace;
    TMainFrm main{workspace};
};

} // namespace

// Every Tools menu item comes from its row: its name, caption, long text and
// shortcut, in the menu's order (the code generator second), and nothing is
// made before it is asked for.
TEST_F(WindowTableTest, TheToolsMenuIsMadeFromTheRows) {
    auto* menu = main.findChild<QMenu*>(QStringLiteral("ToolsPMn"));
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (const QAction* item : menu->actions()) {
        names << item->objectName();
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    }
    EXPECT_EQ(names, (QStringList{"tvnMonitorMnI", "QuorselGeneratorMnI", "QuickCalculatorMnI",
                                  "FullControlUserInterfaceMakerMnI", "RelaysMaintenanceToolMnI",
                                  "UIDEditorforAndroidToolMnI"}));
    for (const WindowRow* row : windowTable().tools()) {
        const QAction* item = main.action(row->menuItem);
        EXPECT_EQ(item->text(), row->caption);
        EXPECT_EQ(item->statusTip(), row->hint);
        EXPECT_EQ(item->shortcut(), row->shortcut);
    }
    EXPECT_EQ(main.action("tvnMonitorMnI")->text(), "tvn Monitor");
    EXPECT_EQ(main.action("QuorselGeneratorMnI")->statusTip(),
              "Makes a random code for Quorsel remote controls.");
    for (const WindowRow* row : windowTable().rows())
        EXPECT_EQ(windowsNamed(row->objectName), 0) << row->objectName.toStdString();
}

// Each tool of the menu opens as a window of its own with its row's object
// name, made once however often it is chosen. No window owns it (no parent,
// nothing it is kept above), so the window manager gives it a taskbar entry
// of its own and lets the main window come above it.
TEST_F(WindowTableTest, TheToolsItemsOpenTheirWindowsOnce) {
    for (const WindowRow* row : windowTable().tools()) {
        SCOPED_TRACE(row->objectName.toStdString());
        ASSERT_FALSE(row->modal);
        for (int time = 0; time < 2; ++time) {
            clickToolsItem(*row);
            QDialog* window = main.made(*row);
            EXPECT_EQ(window->objectName(), row->objectName);
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(window->isModal());
            EXPECT_EQ(window->parentWidget(), nullptr);
            EXPECT_EQ(window->windowType(), Qt::Window);
            ASSERT_NE(window->windowHandle(), nullptr);
            EXPECT_EQ(window->windowHandle()->transientParent(), nullptr);
            EXPECT_EQ(windowsNamed(row->objectName), 1);
            window->close();
            main.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        }
    }
}

// The dialogs of the toolbar's keys run modally, each made once.
TEST_F(WindowTableTest, TheKeysOpenTheirDialogsModallyOnce) {
    const struct {
        const WindowRow& row;
        const char* action;
        QKeySequence key;
    } cases[] = {
        {windowTable().about, "InfoAct", Qt::Key_F1},
        {windowTable().settings, "SettingsAct", Qt::Key_F2},
        {windowTable().program, "TransferAct", Qt::Key_F4},
        {windowTable().clone, "CloneAct", Qt::CTRL | Qt::Key_L},
        {windowTable().options, "OptionsAct", Qt::CTRL | Qt::Key_P},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.objectName.toStdString());
        EXPECT_TRUE(c.row.modal);
        for (int time = 0; time < 2; ++time) {
            QString shown;
            QTimer::singleShot(0, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    shown = modal->objectName();
                    modal->close();
                }
            });
            QAction* key = main.action(QString::fromLatin1(c.action));
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->shortcut(), c.key);
            key->trigger();
            EXPECT_EQ(shown, c.row.objectName);
            EXPECT_EQ(windowsNamed(c.row.objectName), 1);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        }
    }
}

TEST_F(WindowTableTest, AModelessToolIsCentredOnlyTheFirstTimeAndGoesWithTheMainWindow) {
    clickToolsItem(windowTable().calculator);
    TQCalcFrm* tool = main.window(&WindowTable::calculator);
    ASSERT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->windowType(), Qt::Window);
    EXPECT_EQ(&tool->workspace(), &workspace);

    const QPoint placed = tool->pos();
    tool->close();
    EXPECT_FALSE(tool->isVisible());
    tool->move(placed + QPoint(30, 30)); // the user moved it
    clickToolsItem(windowTable().calculator);
    EXPECT_EQ(main.window(&WindowTable::calculator), tool);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->pos(), placed + QPoint(30, 30));

    Workspace other;
    auto owner = std::make_unique<TMainFrm>(other);
    const QPointer<TQCalcFrm> owned = owner->window(&WindowTable::calculator);
    ASSERT_TRUE(owned);
    owner.reset();
    EXPECT_TRUE(owned.isNull());
}

// A tool's hints reach the status line, and go with the tool when it closes.
TEST_F(WindowTableTest, HintsOfAToolReachTheStatusLine) {
    TQCalcFrm* tool = main.window(&WindowTable::calculator);
    auto* button = new QPushButton(QStringLiteral("Go"), tool);
    tool->hintOnHover(button, QStringLiteral("Goes somewhere."));
    tool->show();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(main.statusBar()->currentMessage(), "Goes somewhere.");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(main.statusBar()->currentMessage(), "Ready");

    // Closed while its hint shows (the mouse never left the button): the
    // hint goes with it.
    QApplication::sendEvent(button, &enter);
    ASSERT_EQ(main.statusBar()->currentMessage(), "Goes somewhere.");
    tool->close();
    EXPECT_EQ(main.statusBar()->currentMessage(), "Ready");
    // A main window hint shown since is not the tool's to clear.
    tool->show();
    main.statusBar()->showMessage(QStringLiteral("Saves project."));
    tool->close();
    EXPECT_EQ(main.statusBar()->currentMessage(), "Saves project.");
}

// Any control's status tip is a hint of its window, and every window tells
// errors through the one presenter of the base.
TEST_F(WindowTableTest, StatusTipsAreHintsAndErrorsGoThroughOnePresenter) {
    TQCalcFrm* tool = main.window(&WindowTable::calculator);
    auto* other = new QPushButton(QStringLiteral("Other"), tool);
    other->setStatusTip(QStringLiteral("Goes elsewhere."));
    tool->show();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), other->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(other, &enter);
    EXPECT_EQ(main.statusBar()->currentMessage(), "Goes elsewhere.");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(other, &leave);
    EXPECT_EQ(main.statusBar()->currentMessage(), "Ready");

    QStringList shown;
    tool->setErrorPresenter([&](const QString& m) { shown << m; });
    tool->showError(QStringLiteral("Something failed."));
    EXPECT_EQ(shown, QStringList{"Something failed."});
    tool->close();

    // The programming dialog stays modal.
    bool modal = false;
    QTimer::singleShot(0, [&] {
        QWidget* shownDialog = QApplication::activeModalWidget();
        modal = shownDialog && shownDialog->objectName() == QStringLiteral("ProgramFrm");
        if (shownDialog)
            shownDialog->close();
    });
    QTest::mouseClick(main.glyph(QStringLiteral("TransferLbl")), Qt::LeftButton);
    EXPECT_TRUE(modal);
}

// The main window's dialogs are on the same base: a control's status tip
// reaches the status line while the dialog runs, and goes when it closes.
TEST_F(WindowTableTest, TheDialogsGiveHintsThroughTheBase) {
    TOptionsFrm* options = main.window(&WindowTable::options);
    // The memo's own status tip is the note on a memo too long to edit.
    auto* ok = options->findChild<QWidget*>(QStringLiteral("OkBtn"));
    ASSERT_NE(ok, nullptr);
    ok->setStatusTip(QStringLiteral("Notes of the project."));
    QString whileOpen;
    QTimer::singleShot(0, [&] {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), ok->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(ok, &enter);
        whileOpen = main.statusBar()->currentMessage();
        options->reject();
    });
    QTest::keyClick(&main, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(whileOpen, "Notes of the project.");
    EXPECT_EQ(main.statusBar()->currentMessage(), "Ready");
}
