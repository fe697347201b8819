/*
 * Checks that the Tools menu item opens the monitor as a non-modal window of its own and that
 * clicking its execute label opens the monitor's send dialog modally.
 */
#include "link/monitor/ui/MonitorTool.h"

#include "editor/mainwindow/ui/GlyphLabel.h"
#include "editor/mainwindow/ui/MainFrm.h"
#include "link/monitor/ui/MonitorFrm.h"
#include "link/monitor/ui/SendFrm.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(MonitorTool, TheToolsMenuOpensTheMonitorAndExecuteItsSendDialog) {
    Workspace workspace;
    TMainFrm main(workspace);
    main.show();
    QAction* item = main.action(MonitorTool::MenuItem);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    auto* monitor = qobject_cast<TMonitorFrm*>(main.toolWindow(MonitorTool::MenuItem));
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_FALSE(monitor->isModal());
    EXPECT_EQ(monitor->parentWidget(), nullptr); // a window of its own
    EXPECT_EQ(monitor->windowTitle(), "tvn Monitor");

    auto* execute = main.findChild<GlyphLabel*>(QStringLiteral("CommandExecLbl"));
    ASSERT_NE(execute, nullptr);
    EXPECT_TRUE(execute->isEnabled());
    QWidget* shown = nullptr;
    // Queued before the click so it runs inside the send dialog's own event loop: it records which
    // widget is the active modal one and closes it, letting the click return.
    QTimer::singleShot(0, [&] {
        shown = QApplication::activeModalWidget();
        if (shown)
            shown->close();
    });
    QTest::mouseClick(execute, Qt::LeftButton);
    EXPECT_EQ(shown, &monitor->sendFrm());
    EXPECT_EQ(shown->windowTitle(), "Send Command");
}

} // namespace
