/*
 * Exercises the programming window: how it fills its programmer choices from fixed entries and the
 * project's devices, enables the connection fields, runs a job and colours its task lines, and
 * ends a job through the stop button or by closing. Devices come from addTreeDevice, which loads a
 * device type's INI text once and appends a twelve-byte EEPROM with its address bytes set. Each
 * running test waits on the jobFinished signal before it reads the task list, the start button and
 * the project. The connection tests point the IP setting at a simulated connection device.
 */
#include "ConnectionDeviceSim.h"
#include "editor/project/ByteState.h"
#include "editor/project/Project.h"
#include "link/KeyZeroCheck.h"
#include "link/LinkRig.h"
#include "link/frames/LinkFrames.h"
#include "link/programming/ui/ProgramFrm.h"
#include "link/session/ui/TaskListView.h"
#include "support/RevealEye.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A device named `name` in the tree, at 1.1.`device`.
void addTreeDevice(Project& p, const QString& type, const QString& general, quint8 device,
                   const QString& name) {
    // The INI is loaded only for the first device of a type; a later device of the same type keeps
    // the first one's general text.
    if (!p.store().isLoaded(type))
        p.store().LoadDeviceIniFromBytes(
            type, QStringLiteral("[General]\nEEPROMSize=12\n%1\n").arg(general).toUtf8());
    auto item = std::make_unique<TDeviceItem>();
    item->DeviceType = type;
    // Bytes 6, 7 and 8 hold the address 1.1.device; every other byte stays 0x11.
    item->EEPROM.assign(12, 0x11);
    item->EEPROM[6] = 1;
    item->EEPROM[7] = 1;
    item->EEPROM[8] = device;
    item->tvnwBufferSize = 8;
    item->EEPROMFreeStart = 12;
    item->TreeNode = p.tree().addNode(NoNode, name);
    // The first six bytes are marked as device id and the other six as definition.
    Bytes states(12, ByteState::Definition);
    for (int i = 0; i < 6; ++i)
        states[i] = ByteState::DeviceId;
    p.appendDevice(std::move(item), states);
}

struct ProgramFrmTest : ::testing::Test {
    Workspace workspace;
    Project& project = workspace.project();
    TProgramFrm frm{workspace};
    // Fields are initialised in declaration order, so these lookups run only after frm is built.
    QComboBox* choices = frm.findChild<QComboBox*>("ProgCmb");
    QLineEdit* ip = frm.findChild<QLineEdit*>("IPEdt");
    QLineEdit* key = frm.findChild<QLineEdit*>("KeyEdt");
    QLabel* keyLbl = frm.findChild<QLabel*>("KeyLbl");
    QPushButton* start = frm.findChild<QPushButton*>("ProgramBtn");
    QListWidget* tasks = frm.findChild<QListWidget*>("TaskLst");

    // The IP is set before any show, and the first test finds it in the IP edit once the window is
    // shown.
    ProgramFrmTest() { workspace.settings().IP = "127.0.0.2"; }
};

} // namespace

TEST_F(ProgramFrmTest, ChoicesDefaultsAndConnectionControls) {
    ASSERT_TRUE(choices && ip && key && keyLbl && start && tasks);
    // BusOnly speaks only tvnw1 and is left out of the choices; the two tvnt1 devices follow the
    // three fixed entries.
    addTreeDevice(project, "BusOnly", "Protocols=tvnw1", 1, "Bus");
    addTreeDevice(project, "ProgA", "Protocols=tvnt1", 2, "Prog A");
    addTreeDevice(project, "ProgB", "Protocols=tvnw1,tvnt1\nCanSetAddress=yes", 3, "Prog B");
    frm.show();

    QStringList texts;
    for (int i = 0; i < choices->count(); ++i)
        texts << choices->itemText(i);
    EXPECT_EQ(texts, QStringList({"External Programmer - tvnt1", "Manual Programming - file transfer",
                                  "Bootlyn - file transfer", "Prog A - tvnt1", "Prog B - tvnt1"}));
    // The map gives negative codes for the fixed entries and the project device index for the
    // rest: Prog A is device 1 and Prog B device 2.
    EXPECT_EQ(frm.programmerMap(), (std::vector<int>{-1, -2, -3, 1, 2}));
    EXPECT_EQ(choices->currentIndex(), 4); // the one that can set addresses
    EXPECT_EQ(ip->text(), "127.0.0.2");
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    EXPECT_EQ(key->maxLength(), 8);
    EXPECT_EQ(keyLbl->buddy(), key);
    // The eye button at the end of the key shows what was typed, and masks
    // it again.
    QAction* reveal = frm.findChild<QAction*>("KeyShowAct");
    ASSERT_NE(reveal, nullptr);
    QToolButton* eye = revealEyeOf(*key);
    ASSERT_NE(eye, nullptr);
    ASSERT_TRUE(eye->isVisible());
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(key->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(reveal->toolTip(), "Hide what was typed");
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);

    // The two file-transfer choices disable the IP field, the key field and the key's label; the
    // external programmer and a device choice enable them.
    for (const auto& [index, enabled] : {std::pair{1, false}, {2, false}, {0, true}, {3, true}}) {
        choices->setCurrentIndex(index);
        EXPECT_EQ(ip->isEnabled(), enabled) << index;
        EXPECT_EQ(key->isEnabled(), enabled) << index;
        EXPECT_EQ(keyLbl->isEnabled(), enabled) << index;
    }
    frm.hide();
    // Hiding the window empties the map.
    EXPECT_TRUE(frm.programmerMap().empty());
}

TEST_F(ProgramFrmTest, TaskLinesAreColouredByTheirOutcomeNotTheirText) {
    QTemporaryDir tmp;
    project.setFileName(tmp.path() + "/Villa.ovp");
    // The bracketed names check that the colour comes from the outcome and not the text: "Odd
    // [FAILED]" succeeds and is shown green.
    addTreeDevice(project, "Lamp", "Protocols=tvnw1", 1, "Lamp [1]");
    addTreeDevice(project, "Lamp", "Protocols=tvnw1", 2, "Odd [FAILED]");
    // This type speaks only tvnt2, so the choice at index 2 cannot program it and its line fails.
    addTreeDevice(project, "Foreign", "Protocols=tvnt2", 3, "Other");
    frm.show();
    choices->setCurrentIndex(2); // Bootlyn
    QSignalSpy finished(&frm, &TProgramFrm::jobFinished);
    start->click();
    EXPECT_EQ(start->text(), "Stop Programming");
    EXPECT_FALSE(choices->isEnabled());
    // While the job runs, the button reads Stop and the combo is locked; both come back once
    // jobFinished fires.
    ASSERT_TRUE(finished.wait(10000));

    const QColor green(0, 128, 0), maroon(128, 0, 0);
    const std::pair<QString, QColor> expected[] = {
        {"Establishing Connection   [DONE]", green},
        {"Preparing Data   [DONE]", green},
        {"Listing Devices   [DONE]", green},
        {"Programming Lamp [1]   [DONE]", green},
        {"Programming Odd [FAILED]   [DONE]", green},
        {"Selected programmer can not program Other.   [FAILED]", maroon},
    };
    ASSERT_EQ(tasks->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tasks->item(i)->text(), expected[i].first);
        EXPECT_EQ(tasks->item(i)->foreground().color(), expected[i].second) << i;
    }
    EXPECT_EQ(start->text(), "Start Programming...");
    EXPECT_TRUE(choices->isEnabled());
    EXPECT_TRUE(project.isModified());

    // Pending is black or blue depending on the second argument; done and failed give the same
    // green and maroon as the lines above.
    EXPECT_EQ(TaskListView::taskColor(TaskState::Pending, false), QColor(Qt::black));
    EXPECT_EQ(TaskListView::taskColor(TaskState::Pending, true), QColor(0, 0, 255));
    EXPECT_EQ(TaskListView::taskColor(TaskState::Done, true), green);
    EXPECT_EQ(TaskListView::taskColor(TaskState::Failed, true), maroon);
}

// A compile that fails (a malformed event command line) fails "Preparing
// Data" with its message, and nothing is programmed or written.
TEST_F(ProgramFrmTest, FailedCompileStopsBeforeAnythingIsProgrammed) {
    QTemporaryDir tmp;
    project.setFileName(tmp.path() + "/Villa.ovp");
    addTreeDevice(project, "Lamp", "Protocols=tvnw1\n[Events]\nCount=1\nEvnt0CAdr=9\nEvnt0Name=On", 1,
                  "Hall");
    project.device(0).EventSameAs = {0};
    // The command list holds "0000ZZ", the line that the error below names.
    project.device(0).EventsC = QStringList{"-On", "0000ZZ"};
    // The byte states are kept so the test can show that a failed compile leaves them untouched.
    const Bytes statesBefore = project.copies().active().Devices[0].ByteStates.toBytes();
    QStringList shown;
    frm.setErrorPresenter([&](const QString& m) { shown << m; });
    frm.show();
    choices->setCurrentIndex(2); // Bootlyn
    QSignalSpy finished(&frm, &TProgramFrm::jobFinished);
    start->click();
    ASSERT_TRUE(finished.wait(10000));

    QStringList lines;
    for (int i = 0; i < tasks->count(); ++i)
        lines << tasks->item(i)->text();
    // The third task is listed but never run, so it carries no outcome.
    EXPECT_EQ(lines, QStringList({"Establishing Connection   [DONE]", "Preparing Data   [FAILED]",
                                  "Listing Devices"}));
    EXPECT_EQ(shown,
              QStringList{"The command list of event \"On\" of device \"Hall\" holds a malformed line: "
                          "\"0000ZZ\"."});
    // No file appears in the folder named after the project file.
    EXPECT_FALSE(QFile::exists(tmp.path() + "/Villa/bootlyn.txt"));
    EXPECT_EQ(project.copies().active().Devices[0].ByteStates.toBytes(), statesBefore);
    EXPECT_FALSE(project.isModified());
}

TEST_F(ProgramFrmTest, StopButtonOrClosingEndsARunningJob) {
    // The same job runs twice on the one shared frm, ended once by the stop button and once by
    // closing.
    for (const bool byClosing : {false, true}) {
        // A connection device that takes requests and never answers.
        std::unique_ptr<ConnectionDeviceSim> sim;
        QString address;
        for (int attempt = 0; attempt < 50 && !sim; ++attempt) {
            ConnectionDeviceSim::Config config;
            config.listenAddress =
                QHostAddress(0x7F000002u | (QRandomGenerator::global()->bounded(1u, 0xFFFFu) << 8));
            address = config.listenAddress.toString();
            auto candidate = std::make_unique<ConnectionDeviceSim>(config);
            if (candidate->start())
                sim = std::move(candidate);
        }
        ASSERT_TRUE(sim);
        // Silent makes the device take requests and never answer, so the job stays in its connect
        // attempts.
        sim->setFault(ConnectionDeviceSim::Fault::Silent);
        workspace.settings().IP = address;
        // With up to 50 tries allowed, a job left alone would run on long past this test; fewer
        // than ten requests shows that it was ended early.
        workspace.settings().TCPTimeOut = 200;
        workspace.settings().MaxSendTries = 50;
        QStringList errors;
        frm.setErrorPresenter([&errors](const QString& m) { errors << m; });
        frm.show();
        choices->setCurrentIndex(0);
        QSignalSpy finished(&frm, &TProgramFrm::jobFinished);
        start->click();
        // Waits for the first request, so the job is surely running when it is stopped.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sim->requests().empty(); }, 5000));

        if (byClosing) {
            frm.close();
            EXPECT_TRUE(frm.isVisible()); // until the job has ended
        } else {
            start->click();
            EXPECT_EQ(start->text(), "Stop Programming"); // until the job has ended
        }
        ASSERT_TRUE(finished.wait(5000));
        // Closing ends with the window hidden; stopping leaves it shown.
        EXPECT_EQ(frm.isVisible(), !byClosing);
        EXPECT_LT(sim->requests().size(), 10u); // stopped long before its 50 attempts
        EXPECT_EQ(tasks->item(0)->text(), "Establishing Connection   [FAILED]");
        EXPECT_EQ(start->text(), "Start Programming...");
        EXPECT_TRUE(choices->isEnabled());
        EXPECT_EQ(workspace.settings().IP, address); // only an answer updates it
        frm.hide();                                  // the next showing takes the next address
    }
}

// A key text that is no hex number, the empty one included, goes out as key
// 0; the connection device refuses it, and its answer is the one box shown.
TEST_F(ProgramFrmTest, AKeyThatIsNoHexNumberIsSentAsZero) {
    LinkRig rig;
    ASSERT_TRUE(rig.sim);
    // The IP setting points at the rig's simulated device.
    workspace.settings().IP = rig.device.toString();
    frm.show();
    // With no devices in the project, the external programmer is the default choice, and it uses
    // the IP and key fields.
    ASSERT_EQ(choices->currentText(), "External Programmer - tvnt1");
    expectSentWithKeyZero(
        *rig.sim, key, LinkFrames::identifyCommand(), {"Access key is not correct."},
        [&] {
            QSignalSpy finished(&frm, &TProgramFrm::jobFinished);
            QTest::mouseClick(start, Qt::LeftButton);
            ASSERT_TRUE(finished.wait(10000));
        },
        [&] {
            EXPECT_EQ(tasks->item(0)->text(), "Establishing Connection   [FAILED]");
            EXPECT_EQ(start->text(), "Start Programming...");
        });
}
