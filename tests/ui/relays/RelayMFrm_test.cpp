/*
 * Drives the relays maintenance window, TRelayMFrm, against a LinkRig whose simulated connection
 * device carries simulated boards on its bus. The fixture builds a Workspace with a group and a
 * subgroup to hold devices, fills in the connection settings and only then makes the window.
 * Errors go to a list instead of message boxes. A test types the device's address and key, clicks
 * the start button and waits for jobFinished. It then reads the task list lines, their colours,
 * the log text, the saved settings and the simulator's listeners. SlowBoardTest puts a board that
 * never answers first, so a job stays busy while the window is closed or destroyed.
 */
#include "link/KeyZeroCheck.h"
#include "link/LinkRig.h"
#include "link/RelayTestProject.h"
#include "support/RevealEye.h"

#include "app/shell/MainFrm.h"
#include "common/HexText.h"
#include "link/frames/LinkFrames.h"
#include "link/relays/ui/RelayMFrm.h"
#include "link/session/ui/TaskListView.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace relaytest;

namespace {

// Task list colours: the [DONE] lines are expected in Green and the [FAILED] line in Maroon.
const QColor Green(0, 128, 0), Maroon(128, 0, 0);

// The window over a project with a subgroup of boards and a simulated
// connection device whose bus carries them; the user types the device's
// address and the access key.
struct RelayMFrmTest : ::testing::Test {
    LinkRig rig;
    Workspace workspace;
    Project& project = workspace.project();
    AppSettings& settings = workspace.settings();
    NodeId sub = NoNode;
    // Holds every message passed to the error presenter that make() installs, in place of the
    // boxes a user would see.
    QStringList errors;
    // Held by pointer so a test can replace the window with make() or destroy it with reset()
    // while a job runs.
    std::unique_ptr<TRelayMFrm> frm;

    QLineEdit* edit(const char* name) { return frm->findChild<QLineEdit*>(name); }
    QCheckBox* check(const char* name) { return frm->findChild<QCheckBox*>(name); }
    QPushButton* start() { return frm->findChild<QPushButton*>("ProgramBtn"); }
    TaskListView* tasks() { return frm->findChild<TaskListView*>("TaskLst"); }

    // By default there are two simulated boards, at bus addresses 1 and 2. The response timeout is
    // copied into the settings below; SlowBoardTest raises it to 1500.
    explicit RelayMFrmTest(std::vector<SimBusDevice> devices = {board(1, 0xF0), board(2, 0xFC)},
                           int responseTimeOut = 400)
        : rig(configWith(std::move(devices))) {
        // "Kitchen" is a subgroup of the "Ground floor" group. Tests add their devices under sub,
        // and one test selects its parent as the group.
        sub = project.tree().addNode(project.tree().addNode(NoNode, "Ground floor"), "Kitchen");
        settings.IP = QStringLiteral("10.0.0.9");
        // The window takes its TCP timeout from the rig, so it waits as long as the simulator's
        // timings expect.
        settings.TCPTimeOut = rig.timings.TCPTimeOut;
        settings.ResponseTimeOut = responseTimeOut;
        settings.MaxWriteTries = 2;
        // The window is made after the settings are filled in. TextsHintsAndTheMaskedKey remakes
        // it after changing DefaultAccessKey, because the key field only shows that value when a
        // window is made.
        frm = make();
    }

    std::unique_ptr<TRelayMFrm> make() {
        auto made = std::make_unique<TRelayMFrm>(workspace);
        made->setLocalAddress(rig.local);
        made->setWriteTimings({0, 0, 0, 0});
        // Collects messages instead of showing boxes. AKeyThatIsNoHexNumberIsSentAsZero clears
        // this presenter to get the boxes back.
        made->setErrorPresenter([this](const QString& m) { errors << m; });
        return made;
    }

    static ConnectionDeviceSim::Config configWith(std::vector<SimBusDevice> devices) {
        ConnectionDeviceSim::Config config;
        config.devices = std::move(devices);
        return config;
    }

    // Types the simulator's address and key as a user would.
    void typeConnection() {
        QLineEdit* ip = edit("IPEdt");
        // Selecting all first makes the typing replace the address the window offered from
        // settings.IP, instead of appending to it.
        ip->selectAll();
        QTest::keyClicks(ip, rig.device.toString());
        QLineEdit* key = edit("KeyEdt");
        key->selectAll();
        QTest::keyClicks(key, "1234abcd");
    }

    // With "Only maintain selected device." ticked, a job run to its end.
    bool runOnlySelected() {
        frm->show();
        typeConnection();
        // A click toggles the check box, so a fixture may call this only once on a fresh window.
        QTest::mouseClick(check("SelectedChk"), Qt::LeftButton);
        // The spy is made before the click so it cannot miss a job that finishes quickly. The wait
        // gives up after 10 s and then returns false.
        QSignalSpy finished(frm.get(), &TRelayMFrm::jobFinished);
        QTest::mouseClick(start(), Qt::LeftButton);
        return finished.wait(10000);
    }

    QStringList lines() {
        QStringList out;
        // The task list lines, top to bottom, as the user sees them.
        for (int i = 0; i < tasks()->count(); ++i)
            out << tasks()->item(i)->text();
        return out;
    }
};

struct SlowBoardTest : RelayMFrmTest {
    // The first board never answers its read, which keeps a job busy.
    SlowBoardTest()
        : RelayMFrmTest({silentBoard(), board(2, 0xF0)}, 1500) {}
    // Same address and value as the default first board, but marked silent so its read is never
    // answered.
    static SimBusDevice silentBoard() {
        SimBusDevice b = board(1, 0xF0);
        b.silent = true;
        return b;
    }

    // Starts a job on both boards; returns once it waits for the first one's answer.
    bool startAndWaitOnTheSilentBoard() {
        addDevice(project, sub, "RelayKitA", "Silent", 1);
        addDevice(project, sub, "RelayKitA", "Next", 2);
        frm->show();
        typeConnection();
        QTest::mouseClick(start(), Qt::LeftButton);
        // Returns once the first board has received exactly one frame, meaning the job is waiting
        // on its answer; it gives up after 5 s. The second board has received nothing yet.
        return QTest::qWaitFor([&] { return rig.sim->device(0).received.size() == 1; }, 5000);
    }
};

} // namespace

// Checks the window's fixed texts and hints and the masked key field. The eye button toggles the
// key between Password and Normal echo. Each showing re-reads settings.IP, but keeps whatever key
// was typed.
TEST_F(RelayMFrmTest, TextsHintsAndTheMaskedKey) {
    settings.DefaultAccessKey = QStringLiteral("0BADCAFE");
    frm = make();
    frm->show();
    EXPECT_EQ(frm->windowTitle(), "Relays Maintenance Tool");
    EXPECT_EQ(edit("IPEdt")->text(), "10.0.0.9");
    EXPECT_EQ(frm->findChild<QLabel*>("IPLbl")->text(), "IP Address:");
    EXPECT_EQ(frm->findChild<QLabel*>("KeyLbl")->text(), "tvnt Access Key:");
    EXPECT_EQ(frm->findChild<QLabel*>("KeyLbl")->buddy(), edit("KeyEdt"));
    EXPECT_EQ(edit("IPEdt")->toolTip(), "Type IP address of connection device.");
    EXPECT_EQ(edit("KeyEdt")->toolTip(), "Type network access key.");
    EXPECT_EQ(check("SelectedChk")->text(), "Only maintain selected device.");
    EXPECT_FALSE(check("SelectedChk")->isChecked());
    EXPECT_EQ(check("SelectedChk")->toolTip(),
              "Check this box if you want to maintain selected device only.");
    EXPECT_EQ(start()->text(), "Start Maintenance...");
    EXPECT_EQ(start()->toolTip(), "Click to start maintenance job.");
    const auto* progress = frm->findChild<QProgressBar*>("ProgressBr");
    EXPECT_FALSE(progress->isEnabled());
    EXPECT_EQ(progress->maximum(), 5);

    QLineEdit* key = edit("KeyEdt");
    EXPECT_EQ(key->text(), "0BADCAFE");
    EXPECT_EQ(key->maxLength(), 8);
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    QToolButton* eye = revealEyeOf(*key);
    ASSERT_NE(eye, nullptr);
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(key->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);

    // Every showing offers the address that last worked; the key stays as typed.
    frm->hide();
    settings.IP = QStringLiteral("10.0.0.10");
    key->selectAll();
    QTest::keyClicks(key, "77");
    frm->show();
    EXPECT_EQ(edit("IPEdt")->text(), "10.0.0.10");
    EXPECT_EQ(key->text(), "77");
}

// While a job runs, the start button turns into a stop button and the connection inputs are
// disabled. Afterwards, settings.IP holds the address that worked and no listener is left
// registered on the simulator.
TEST_F(RelayMFrmTest, StartRunsTheJobAndShowsEveryBoard) {
    ASSERT_TRUE(rig.sim);
    addDevice(project, sub, "RelayKitA", "Relays 1", 1);
    addDevice(project, sub, "RelayKitB", "Relays 2", 2);
    frm->show();
    typeConnection();
    QSignalSpy finished(frm.get(), &TRelayMFrm::jobFinished);
    QTest::mouseClick(start(), Qt::LeftButton);
    EXPECT_EQ(start()->text(), "Stop Maintenance");
    EXPECT_EQ(start()->toolTip(), "Click to stop maintenance job.");
    for (const char* name : {"IPEdt", "KeyEdt"})
        EXPECT_FALSE(edit(name)->isEnabled()) << name;
    EXPECT_FALSE(check("SelectedChk")->isEnabled());
    ASSERT_TRUE(finished.wait(10000));

    EXPECT_EQ(lines(),
              QStringList({"Establishing Connection   [DONE]", "Listing Devices   [DONE]",
                           "Maintaining Relays 1   [DONE]   F0->EE", "Maintaining Relays 2   [FAILED]"}));
    const QColor colours[] = {Green, Green, Green, Maroon};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tasks()->item(i)->foreground().color(), colours[i]) << i;
    const QString log = frm->findChild<QPlainTextEdit*>("LogMem")->toPlainText();
    // Log lines starting with ">" are frames sent and lines starting with "<" are replies, as the
    // failed connection test shows with a request followed by its status reply.
    EXPECT_TRUE(log.contains("> 0A 010101 04 01FC01 EE")) << log.toStdString();
    EXPECT_TRUE(log.contains("< 010102 80FC01 FC")) << log.toStdString();
    EXPECT_EQ(settings.IP, rig.device.toString());
    EXPECT_EQ(start()->text(), "Start Maintenance...");
    EXPECT_TRUE(edit("IPEdt")->isEnabled());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(rig.sim->listeners().empty());
}

TEST_F(RelayMFrmTest, OnlyTheSelectedBoard) {
    ASSERT_TRUE(rig.sim);
    addDevice(project, sub, "RelayKitA", "Relays 1", 1);
    const int second = addDevice(project, sub, "RelayKitA", "Relays 2", 2);
    // The selection is a child node of the second board's tree node. A node inside a board
    // therefore selects that board, and only "Relays 2" is maintained.
    workspace.selection().setNode(project.tree().addNode(project.device(second).TreeNode, "Channel 3"));
    ASSERT_TRUE(runOnlySelected());
    EXPECT_EQ(lines(), QStringList({"Establishing Connection   [DONE]", "Listing Devices   [DONE]",
                                    "Maintaining Relays 2   [FAILED]"}));
    // The unselected first board got no frame at all.
    EXPECT_TRUE(rig.sim->device(0).received.empty());
}

// "Only maintain selected device." with a selection that is no relay board
// (nor part of one) lists no board: the job connects, lets its listener go,
// and the log holds those exchanges and nothing else.
TEST_F(RelayMFrmTest, ASelectionThatIsNoBoardListsNoneAndLogsOnlyTheLink) {
    ASSERT_TRUE(rig.sim);
    addDevice(project, sub, "RelayKitA", "Relays 1", 1);
    const int lamp = addDevice(project, sub, "Lamp", "Hall lamp", 3);
    const NodeId group = project.tree().parent(sub);
    const struct {
        const char* what;
        NodeId selected;
    } cases[] = {
        {"a device that is no board", project.device(lamp).TreeNode},
        {"a subgroup", sub},
        {"a group", group},
        {"nothing", NoNode},
    };
    frm->show();
    typeConnection();
    QTest::mouseClick(check("SelectedChk"), Qt::LeftButton);
    ASSERT_TRUE(check("SelectedChk")->isChecked());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        workspace.selection().setNode(c.selected);
        // Clearing the log each round makes sentCommands hold only this job's frames.
        rig.sim->clearLog();
        QSignalSpy finished(frm.get(), &TRelayMFrm::jobFinished);
        QTest::mouseClick(start(), Qt::LeftButton);
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_EQ(lines(), QStringList({"Establishing Connection   [DONE]", "Listing Devices   [DONE]"}));
        const std::vector<Bytes> sent = progtest::sentCommands(*rig.sim);
        // Three frames are sent: identify, list and release. The release carries the same id byte
        // as the list reply, and hexByte turns that byte into the text used in the expected log.
        ASSERT_EQ(sent.size(), 3u);
        const QString id = hexByte(sent.back().at(1));
        EXPECT_EQ(frm->findChild<QPlainTextEdit*>("LogMem")->toPlainText(),
                  QStringList({"> 02 4F56", "< 82 4F565201", "> 28 00", "< A8 " + id, "> 2A " + id, "< 00"})
                      .join('\n'));
        EXPECT_TRUE(rig.sim->device(0).received.empty());
        EXPECT_TRUE(rig.sim->listeners().empty());
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A connection that cannot be made fails its line; the log holds what went
// over the link and nothing more: nothing when the connection was refused,
// the request and its status reply when the key was.
TEST_F(RelayMFrmTest, AFailedConnectionLogsOnlyWhatWentOverTheLink) {
    ASSERT_TRUE(rig.sim);
    addDevice(project, sub, "RelayKitA", "Relays 1", 1);
    const struct {
        const char* what;
        ConnectionDeviceSim::Fault fault;
        QString log;
        QStringList errors;
    } cases[] = {
        {"refused", ConnectionDeviceSim::Fault::RefusedConnections, "", {}},
        {"wrong key",
         ConnectionDeviceSim::Fault::WrongKey,
         "> 02 4F56\n< FC",
         {"Access key is not correct."}},
    };
    frm->show();
    typeConnection();
    // Each round starts a new job on the same window, with only the simulator's fault changed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rig.sim->setFault(c.fault);
        errors.clear();
        QSignalSpy finished(frm.get(), &TRelayMFrm::jobFinished);
        QTest::mouseClick(start(), Qt::LeftButton);
        ASSERT_TRUE(finished.wait(10000));
        // Once the connection fails, the listing line is shown without any status.
        EXPECT_EQ(lines(), QStringList({"Establishing Connection   [FAILED]", "Listing Devices"}));
        EXPECT_EQ(frm->findChild<QPlainTextEdit*>("LogMem")->toPlainText(), c.log);
        EXPECT_EQ(errors, c.errors);
    }
}

// A key text that is no hex number, the empty one included, goes out as key
// 0; the connection device refuses it, and its answer is the one box shown.
TEST_F(RelayMFrmTest, AKeyThatIsNoHexNumberIsSentAsZero) {
    ASSERT_TRUE(rig.sim);
    addDevice(project, sub, "RelayKitA", "Relays 1", 1);
    // An empty presenter makes the window show real boxes, which the key-zero check expects to
    // see.
    frm->setErrorPresenter({}); // the boxes a user sees
    frm->show();
    typeInto(edit("IPEdt"), rig.device.toString());
    expectSentWithKeyZero(
        *rig.sim, edit("KeyEdt"), LinkFrames::identifyCommand(), {"Access key is not correct."},
        [&] {
            QSignalSpy finished(frm.get(), &TRelayMFrm::jobFinished);
            QTest::mouseClick(start(), Qt::LeftButton);
            ASSERT_TRUE(finished.wait(10000));
        },
        [&] {
            EXPECT_EQ(lines(), QStringList({"Establishing Connection   [FAILED]", "Listing Devices"}));
            EXPECT_TRUE(rig.sim->device(0).received.empty());
        });
}

TEST_F(SlowBoardTest, ClosingStopsTheJobInTheBackgroundAndShowingAgainStartsNoSecond) {
    ASSERT_TRUE(rig.sim);
    QSignalSpy finished(frm.get(), &TRelayMFrm::jobFinished);
    ASSERT_TRUE(startAndWaitOnTheSilentBoard());

    // close() hides the window at once while the job keeps running. Showing it again offers "Stop
    // Maintenance", so no second job is started.
    frm->close();
    EXPECT_FALSE(frm->isVisible()); // at once, while the job winds down
    frm->show();
    EXPECT_EQ(start()->text(), "Stop Maintenance");
    QTest::mouseClick(start(), Qt::LeftButton); // only asks the running job to stop
    ASSERT_TRUE(finished.wait(10000));
    // Stopping the job that was running after close gives exactly one jobFinished.
    EXPECT_EQ(finished.count(), 1);

    EXPECT_EQ(lines(), QStringList({"Establishing Connection   [DONE]", "Listing Devices   [DONE]",
                                    "Maintaining Silent   [FAILED]", "Maintaining Next"}));
    EXPECT_TRUE(rig.sim->device(1).received.empty());
    // The last frame the simulator got is 2A with 01, the same release frame that ends each job's
    // log above. The stopped job therefore still lets its listener go.
    EXPECT_EQ(progtest::sentCommands(*rig.sim).back(), (Bytes{0x2A, 0x01}));
    EXPECT_TRUE(rig.sim->listeners().empty());
    EXPECT_EQ(start()->text(), "Start Maintenance...");
}

TEST_F(SlowBoardTest, EndingTheProgramStopsTheJobAndUnregisters) {
    ASSERT_TRUE(rig.sim);
    ASSERT_TRUE(startAndWaitOnTheSilentBoard());

    // Destroying the window ends the job: the second board is never reached, the release is sent
    // and the listener is gone.
    frm.reset(); // waits for the job
    EXPECT_TRUE(rig.sim->device(1).received.empty());
    EXPECT_EQ(progtest::sentCommands(*rig.sim).back(), (Bytes{0x2A, 0x01}));
    EXPECT_TRUE(rig.sim->listeners().empty());
}

// The Tools menu item opens the tool as a top-level, non-modal window. Triggering the item again
// reuses the same window rather than making a new one.
TEST_F(RelayMFrmTest, ReachedFromTheToolsMenuAsAWindowOfItsOwn) {
    TMainFrm main(workspace);
    main.show();
    QAction* item = main.action("RelaysMaintenanceToolMnI");
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), "Relays Maintenance Tool");
    EXPECT_EQ(item->statusTip(), "A tool to perform relays maintenance easily");
    item->trigger();
    auto* tool = main.window(&WindowTable::relays);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_FALSE(tool->isModal());
    EXPECT_EQ(tool->parentWidget(), nullptr); // no window owns it
    EXPECT_TRUE(tool->isWindow());
    EXPECT_EQ(tool->windowType(), Qt::Window);

    auto* button = tool->findChild<QPushButton*>("ProgramBtn");
    // Entering the button by hand shows its tooltip text in the main window's status bar.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(main.statusBar()->currentMessage(), "Click to start maintenance job.");

    tool->close();
    EXPECT_FALSE(tool->isVisible());
    // After closing, the status bar falls back to "Ready".
    EXPECT_EQ(main.statusBar()->currentMessage(), "Ready"); // no hint of a hidden control stays
    item->trigger();
    EXPECT_EQ(main.window(&WindowTable::relays), tool);
    EXPECT_TRUE(tool->isVisible());
}
