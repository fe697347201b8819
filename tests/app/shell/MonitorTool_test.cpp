
#include "app/shell/MainFrm.h"
#include "editor/TreeTestSupport.h"
#include "editor/tree/ObjectCommands.h"
#include "link/LinkRig.h"
#include "link/monitor/BusMonitor.h"
#include "link/monitor/ui/MonitorFrm.h"
#include "link/monitor/ui/SendFrm.h"
#include "support/HexBytes.h"
#include "support/TypeInto.h"
#include "widgets/GlyphLabel.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(MonitorTool, TheToolsMenuOpensTheMonitorAndExecuteItsSendDialog) {
    Workspace workspace;
    TMainFrm main(workspace);
    main.show();
    QAction* item = main.action(windowTable().monitor.menuItem);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    auto* monitor = main.window(&WindowTable::monitor);
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_FALSE(monitor->isModal());
    EXPECT_EQ(monitor->parentWidget(), nullptr); // no window owns it
    EXPECT_TRUE(monitor->isWindow());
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
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), "SendFrm");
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

const QString SimKey = QString::number(ConnectionDeviceSim::DefaultAccessKey, 16).toUpper();

bool anyMonitorWindow() {
    const auto widgets = QApplication::allWidgets();
    return std::any_of(widgets.begin(), widgets.end(),
                       [](const QWidget* w) { return w->objectName() == QStringLiteral("MonitorFrm"); });
}

// A Relay4 at 1.1.1, where the simulator has a bus device, and the main
// window; the command panel shows its "Switch On" once it is searched for.
struct ExecuteTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(rig.sim);
        workspace.settings().IP = rig.device.toString();
        workspace.settings().DefaultAccessKey = SimKey;
        workspace.settings().TCPTimeOut = 300;
        workspace.settings().MaxSendTries = 2;
        workspace.setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
        ASSERT_GE(addDeviceInNewSubgroup(workspace.project(), QStringLiteral("Relay4")), 0);
        workspace.busMonitor().link().setLocalAddress(rig.local);
        main.show();
        auto* search = main.findChild<QLineEdit*>(QStringLiteral("SearchEdt"));
        QTest::keyClicks(search, QStringLiteral("Switch On"));
        QTest::keyClick(search, Qt::Key_Return);
        ASSERT_TRUE(workspace.project().currentCmd2Exec().endsWith(QStringLiteral("Switch On")));
    }

    void TearDown() override {
        workspace.busMonitor().DisconnectMonitor();
        workspace.busMonitor().link().waitForRequests(5000);
    }

    // Clicks the execute glyph and, in the modal send dialog, sends the
    // prepared command with data 01; returns the address the dialog showed.
    QString executeWithData01() {
        QString shownAddress;
        QTimer::singleShot(0, [&] {
            QWidget* send = QApplication::activeModalWidget();
            ASSERT_NE(send, nullptr);
            ASSERT_EQ(send->objectName(), "SendFrm");
            shownAddress = send->findChild<QLineEdit*>(QStringLiteral("IPEdt"))->text();
            typeInto(send->findChild<QLineEdit*>(QStringLiteral("DataEdt")), QStringLiteral("01"));
            QTest::mouseClick(send->findChild<QPushButton*>(QStringLiteral("SendBtn")), Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.sim->requests().empty(); }, 10000));
            send->close();
        });
        QTest::mouseClick(main.findChild<GlyphLabel*>(QStringLiteral("CommandExecLbl")), Qt::LeftButton);
        return shownAddress;
    }

    LinkRig rig;
    Workspace workspace;
    TMainFrm main{workspace};
};

// The execute glyph sends through the workspace's bus connection: the
// command reaches the connection device and no monitor window is made. The
// dialog shows no outcome: the status line keeps what it said.
TEST_F(ExecuteTest, TheExecuteGlyphSendsWithoutAMonitorWindow) {
    rig.sim->clearLog();
    EXPECT_EQ(executeWithData01(), rig.device.toString());
    ASSERT_EQ(rig.sim->requests().size(), 1u);
    EXPECT_EQ(rig.sim->requests().front().command, hexBytes("0A010101 02 50 01"));
    EXPECT_EQ(rig.sim->requests().front().key, ConnectionDeviceSim::DefaultAccessKey);
    EXPECT_TRUE(workspace.busMonitor().link().waitForRequests(5000));
    EXPECT_EQ(main.statusBar()->currentMessage(), "Ready");
    EXPECT_FALSE(anyMonitorWindow());
}

// The monitor and the execute glyph's dialog share one connection: with the
// monitor connected, the dialog sends through it, and the monitor shows the
// command and the device's response.
TEST_F(ExecuteTest, TheMonitorAndTheSendDialogShareOneConnection) {
    QAction* item = main.action(windowTable().monitor.menuItem);
    item->trigger();
    QWidget* monitor = main.window(&WindowTable::monitor);
    ASSERT_NE(monitor, nullptr);
    QTest::mouseClick(monitor->findChild<QPushButton*>(QStringLiteral("ConnectBtn")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.busMonitor().isConnected(); }, 10000));
    ASSERT_EQ(rig.sim->listeners().size(), 1u);

    rig.sim->clearLog();
    EXPECT_EQ(executeWithData01(), rig.device.toString());
    auto* grid = monitor->findChild<QTableView*>(QStringLiteral("MessagesGrd"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->model()->rowCount() == 2; }, 10000))
        << "rows: " << grid->model()->rowCount();
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), "Command");
    EXPECT_EQ(grid->model()->index(1, 2).data().toString(), "Response");
    // One connection: still the monitor's one registration, and no second handshake.
    EXPECT_EQ(rig.sim->listeners().size(), 1u);
    ASSERT_EQ(rig.sim->requests().size(), 1u);
    EXPECT_EQ(rig.sim->requests().front().command, hexBytes("0A010101 02 50 01"));
}

} // namespace
