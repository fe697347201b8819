#include "app/shell/MonitorTool.h"

#include "app/shell/MainFrm.h"
#include "editor/TreeTestSupport.h"
#include "editor/tree/ObjectCommands.h"
#include "link/monitor/ui/MonitorFrm.h"
#include "link/monitor/ui/SendFrm.h"
#include "widgets/GlyphLabel.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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
    EXPECT_EQ(monitor->parentWidget(), &main); // its owner
    EXPECT_TRUE(monitor->isWindow());          // yet a window of its own
    EXPECT_EQ(monitor->windowTitle(), "tvn Monitor");

    auto* execute = main.findChild<GlyphLabel*>(QStringLiteral("CommandExecLbl"));
    ASSERT_NE(execute, nullptr);
    EXPECT_TRUE(execute->isEnabled());
    QWidget* shown = nullptr;
    QTimer::singleShot(0, [&] {
        shown = QApplication::activeModalWidget();
        if (shown)
            shown->close();
    });
    QTest::mouseClick(execute, Qt::LeftButton);
    EXPECT_EQ(shown, &monitor->sendFrm());
    EXPECT_EQ(shown->windowTitle(), "Send Command");
}

// The user finds a command in the tree and clicks the execute glyph beside
// its description: the send dialog opens modal with that command chosen.
TEST(MonitorTool, TheExecuteGlyphSendsTheCommandSelectedInTheTree) {
    Workspace workspace;
    workspace.setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
    ASSERT_GE(addDeviceInNewSubgroup(workspace.project(), QStringLiteral("Relay4")), 0);
    TMainFrm main(workspace);
    main.show();

    auto* search = main.findChild<QLineEdit*>(QStringLiteral("SearchEdt"));
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search, QStringLiteral("Switch Off"));
    QTest::keyClick(search, Qt::Key_Return);
    const QString prepared = workspace.project().currentCmd2Exec();
    ASSERT_TRUE(prepared.endsWith(QStringLiteral("Switch Off"))) << prepared.toStdString();

    QString chosen;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_NE(shown, nullptr);
        modal = shown->objectName() == QStringLiteral("SendFrm");
        chosen = shown->findChild<QComboBox*>(QStringLiteral("CommandCmb"))->currentText();
        shown->close();
    });
    QTest::mouseClick(main.findChild<GlyphLabel*>(QStringLiteral("CommandExecLbl")), Qt::LeftButton);
    EXPECT_TRUE(modal);
    EXPECT_EQ(chosen, prepared);
}

} // namespace
