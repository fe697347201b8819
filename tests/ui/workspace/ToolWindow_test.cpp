#include "app/shell/MainFrm.h"
#include "app/shell/ToolTable.h"
#include "link/programming/ui/ProgramFrm.h"
#include "widgets/GlyphLabel.h"
#include "workspace/Workspace.h"
#include "workspace/ui/ToolWindow.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <type_traits>

#include <gtest/gtest.h>

namespace {

// A tool with one button whose long text goes to the status line.
class ProbeTool : public ToolWindow {
public:
    explicit ProbeTool(Workspace& workspace)
        : ToolWindow(workspace) {
        setObjectName(QStringLiteral("ProbeFrm"));
        Button = new QPushButton(QStringLiteral("Go"), this);
        Button->setObjectName(QStringLiteral("GoBtn"));
        hintOnHover(Button, QStringLiteral("Goes somewhere."));
        resize(200, 100);
    }
    QPushButton* Button;
};

struct ToolTableTest : ::testing::Test {
    Workspace workspace;
    int made = 0;
    std::vector<ToolEntry> tools{
        {QStringLiteral("QuickCalculatorMnI"),
         [this](Workspace& w, TMainFrm&) {
             ++made;
             return std::make_unique<ProbeTool>(w);
         }},
        {QStringLiteral("RelaysMaintenanceToolMnI"),
         [](Workspace& w, TMainFrm&) { return std::make_unique<ProbeTool>(w); }, ToolEntry::Opening::Modal},
    };
    TMainFrm main{workspace, tools};
};

} // namespace

TEST_F(ToolTableTest, OnlyToolsWithARowAreOffered) {
    EXPECT_TRUE(main.action("QuickCalculatorMnI")->isEnabled());
    EXPECT_TRUE(main.action("RelaysMaintenanceToolMnI")->isEnabled());
    for (const char* item :
         {"tvnMonitorMnI", "FullControlUserInterfaceMakerMnI", "UIDEditorforAndroidToolMnI"})
        EXPECT_FALSE(main.action(item)->isEnabled()) << item;
    EXPECT_EQ(main.toolWindow("tvnMonitorMnI"), nullptr);
    EXPECT_EQ(made, 0); // nothing is made before it is asked for

    // The program's own table offers exactly the tools that have a row.
    Workspace other;
    TMainFrm program(other);
    for (const char* item : {"tvnMonitorMnI", "QuickCalculatorMnI", "FullControlUserInterfaceMakerMnI",
                             "RelaysMaintenanceToolMnI", "UIDEditorforAndroidToolMnI"}) {
        const bool hasRow = std::any_of(toolTable().begin(), toolTable().end(),
                                        [&](const ToolEntry& e) { return e.menuItem == item; });
        EXPECT_EQ(program.action(item)->isEnabled(), hasRow) << item;
    }
}

TEST_F(ToolTableTest, AModelessToolIsAWindowOfItsOwnMadeOnceAndHiddenByClosing) {
    main.show();
    main.action("QuickCalculatorMnI")->trigger();
    ToolWindow* tool = main.toolWindow("QuickCalculatorMnI");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(tool->isVisible());
    // Owned by the main window, yet a window of its own.
    EXPECT_EQ(tool->parentWidget(), &main);
    EXPECT_TRUE(tool->isWindow());
    EXPECT_EQ(tool->windowType(), Qt::Window);
    EXPECT_FALSE(tool->isModal());
    EXPECT_EQ(&tool->workspace(), &workspace);

    const QPoint placed = tool->pos();
    tool->close();
    EXPECT_FALSE(tool->isVisible());
    tool->move(placed + QPoint(30, 30)); // the user moved it
    main.action("QuickCalculatorMnI")->trigger();
    EXPECT_EQ(main.toolWindow("QuickCalculatorMnI"), tool);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->pos(), placed + QPoint(30, 30)); // centred only the first time
}

TEST_F(ToolTableTest, HintsOfAToolReachTheStatusLine) {
    auto* tool = static_cast<ProbeTool*>(main.toolWindow("QuickCalculatorMnI"));
    tool->show();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), tool->Button->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(tool->Button, &enter);
    EXPECT_EQ(main.statusBar()->currentMessage(), "Goes somewhere.");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tool->Button, &leave);
    EXPECT_EQ(main.statusBar()->currentMessage(), "Ready");

    // Closed while its hint shows (the mouse never left the button): the
    // hint goes with it.
    QApplication::sendEvent(tool->Button, &enter);
    ASSERT_EQ(main.statusBar()->currentMessage(), "Goes somewhere.");
    tool->close();
    EXPECT_EQ(main.statusBar()->currentMessage(), "Ready");
    // A main window hint shown since is not the tool's to clear.
    tool->show();
    main.statusBar()->showMessage(QStringLiteral("Saves project."));
    tool->close();
    EXPECT_EQ(main.statusBar()->currentMessage(), "Saves project.");
}

TEST_F(ToolTableTest, AModalToolRunsModallyAndToolsGoWithTheMainWindow) {
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        ToolWindow* tool = main.toolWindow("RelaysMaintenanceToolMnI");
        wasModal = tool->isModal() && tool->isVisible();
        tool->reject();
    });
    main.action("RelaysMaintenanceToolMnI")->trigger();
    EXPECT_TRUE(wasModal);

    auto owner = std::make_unique<TMainFrm>(workspace, tools);
    const QPointer<ToolWindow> tool = owner->toolWindow("QuickCalculatorMnI");
    ASSERT_TRUE(tool);
    owner.reset();
    EXPECT_TRUE(tool.isNull());
}

// Any control's status tip is a hint of its window, and every window tells
// errors through the one presenter of the base.
TEST_F(ToolTableTest, StatusTipsAreHintsAndErrorsGoThroughOnePresenter) {
    auto* tool = static_cast<ProbeTool*>(main.toolWindow("QuickCalculatorMnI"));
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

    // The programming dialog is on the same base and stays modal.
    static_assert(std::is_base_of_v<ToolWindow, TProgramFrm>);
    bool modal = false;
    QTimer::singleShot(0, [&] {
        QWidget* shownDialog = QApplication::activeModalWidget();
        modal = shownDialog && shownDialog->objectName() == QStringLiteral("ProgramFrm");
        if (shownDialog)
            shownDialog->close();
    });
    main.show();
    QTest::mouseClick(main.glyph(QStringLiteral("TransferLbl")), Qt::LeftButton);
    EXPECT_TRUE(modal);
}
