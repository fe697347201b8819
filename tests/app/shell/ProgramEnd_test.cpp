#include "app/shell/MainFrm.h"
#include "editor/calculator/ui/QCalcFrm.h"
#include "editor/settings/MemorySettingsStore.h"
#include "link/LinkRig.h"
#include "link/monitor/BusMonitor.h"
#include "link/monitor/ui/MonitorFrm.h"
#include "support/TypeInto.h"
#include "widgets/GlyphLabel.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

const QString Key = QString::number(ConnectionDeviceSim::DefaultAccessKey, 16).toUpper();

template <typename T> T* find(QWidget* in, const char* name) {
    return in->findChild<T*>(QString::fromLatin1(name));
}

// The user's way to a tool: the Tools glyph, then the item of its menu.
template <typename T> T* openFromToolsMenu(TMainFrm& main, WindowOf<T> WindowTable::*row) {
    QTest::mouseClick(main.glyph(QStringLiteral("ToolsLbl")), Qt::LeftButton);
    auto* menu = main.findChild<QMenu*>(QStringLiteral("ToolsPMn"));
    if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000))
        return nullptr;
    QAction* action = main.action((windowTable().*row).menuItem);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return main.window(row);
}

// One program run over a settings store that outlives it, as the user's does.
struct ProgramEndTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(rig.sim);
        workspace.settings().TCPTimeOut = 300;
        workspace.settings().MaxSendTries = 2;
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }

    MemorySettingsStore& store() { return static_cast<MemorySettingsStore&>(workspace.settingsStore()); }

    LinkRig rig;
    Workspace workspace;
    TMainFrm main{workspace};
};

// A connected bus monitor and the quick calculator are open when the user
// closes the main window (Alt+F4: the window manager asks it to close). The
// tools close with it, the monitor gives its listener back, the program's
// event loop ends, and the settings written at the end keep the calculator's
// new formula and the address that worked.
TEST_F(ProgramEndTest, ClosingTheMainWindowClosesTheToolsAndEndsTheProgram) {
    auto* monitor = openFromToolsMenu(main, &WindowTable::monitor);
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(monitor->isVisible());
    monitor->monitor().link().setLocalAddress(rig.local);
    typeInto(find<QLineEdit>(monitor, "IPEdt"), rig.device.toString());
    typeInto(find<QLineEdit>(monitor, "KeyEdt"), Key);
    QTest::mouseClick(find<QPushButton>(monitor, "ConnectBtn"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->monitor().isConnected(); }, 10000));
    ASSERT_EQ(rig.sim->listeners().size(), 1u);

    auto* calc = openFromToolsMenu(main, &WindowTable::calculator);
    ASSERT_NE(calc, nullptr);
    ASSERT_TRUE(calc->isVisible());
    QTest::mouseClick(find<QPushButton>(calc, "NewBtn"), Qt::LeftButton);
    auto* names = find<QComboBox>(calc, "NameCmb");
    names->lineEdit()->selectAll();
    QTest::keyClicks(names->lineEdit(), "Volts");
    typeInto(find<QLineEdit>(calc, "FormulaEdt"), "[input] / 100");

    // Both are windows of their own that no window owns: nothing keeps them
    // above the main window, and each has its taskbar entry.
    for (ToolWindow* tool : {static_cast<ToolWindow*>(monitor), static_cast<ToolWindow*>(calc)}) {
        EXPECT_EQ(tool->parentWidget(), nullptr);
        EXPECT_EQ(tool->windowType(), Qt::Window);
        EXPECT_EQ(tool->windowHandle()->transientParent(), nullptr);
    }

    QTimer::singleShot(0, &main, [&] {
        QCloseEvent close;
        QApplication::sendEvent(main.windowHandle(), &close);
    });
    // Were anything left on screen, the loop would run on: it is ended here
    // after a generous time, and the test fails.
    QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(monitor->isVisible());
    EXPECT_FALSE(calc->isVisible());
    EXPECT_FALSE(monitor->monitor().isConnected());
    ASSERT_TRUE(monitor->monitor().link().waitForRequests(5000));
    EXPECT_TRUE(rig.sim->listeners().empty());

    main.endRun();
    const auto& stored = store().values;
    EXPECT_EQ(std::get<QString>(stored.value("QCalc/Name4")), "Volts");
    EXPECT_EQ(std::get<QString>(stored.value("QCalc/Formula4")), "[input] / 100");
    EXPECT_EQ(std::get<QString>(stored.value("IP")), rig.device.toString());
}

// Closing is still the user's choice: Cancel on the save question keeps the
// main window and its tools as they were.
TEST_F(ProgramEndTest, CancellingTheCloseKeepsTheTools) {
    auto* calc = openFromToolsMenu(main, &WindowTable::calculator);
    ASSERT_NE(calc, nullptr);
    workspace.project().MarkAsModified();
    QTimer::singleShot(0, [] {
        QWidget* question = QApplication::activeModalWidget();
        ASSERT_NE(question, nullptr);
        QTest::keyClick(question, Qt::Key_Escape);
    });
    QCloseEvent close;
    QApplication::sendEvent(main.windowHandle(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(calc->isVisible());
}

} // namespace
