/*
 * Exercises the bus monitor window TMonitorFrm and its send dialog TSendFrm against a simulated
 * connection device from LinkRig. The monitor connects with the address and hex key from the
 * settings, lists each injected bus message as a grid row with its full byte line, exports the
 * rows as CSV, sends commands through the dialog, and keeps its column widths and window size. The
 * fixture builds a project holding a dimmer and a relay board the way the editor's commands do, so
 * command and broadcast names come from that project. Link requests finish in the background, so
 * tests poll with waitUntil or waitForRequests before reading the grid or the simulator's log.
 */
#include "link/monitor/ui/MonitorFrm.h"

#include "editor/TreeTestSupport.h"
#include "editor/tree/ObjectCommands.h"
#include "link/KeyZeroCheck.h"
#include "link/LinkRig.h"
#include "link/frames/LinkFrames.h"
#include "link/monitor/BusMonitor.h"
#include "link/monitor/MonitorTestWait.h"
#include "link/monitor/ui/SendFrm.h"
#include "support/ModalAnswer.h"
#include "support/RevealEye.h"
#include "support/TypeInto.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using monitortest::waitUntil;

// The access key as upper-case hex text, the form the key field takes; one test types it in lower
// case and the same key still goes out.
const QString Key = QString::number(ConnectionDeviceSim::DefaultAccessKey, 16).toUpper();

// A dimmer at 1.1.1 and a relay board at 1.1.2 (whose broadcasts are named),
// made as the user makes them, and the simulated connection device with bus
// devices at those addresses.
class MonitorFrmTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a running simulator no test can reach a device.
        ASSERT_TRUE(rig.sim);
        workspace.settings().IP = rig.device.toString();
        workspace.settings().DefaultAccessKey = Key;
        // A short timeout and two send tries bound how long a failing request can hold a test.
        workspace.settings().TCPTimeOut = 300;
        workspace.settings().MaxSendTries = 2;
        // The sample device definitions supply the Dimmer2 and Relay4 types added below.
        workspace.setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
        ObjectCommands commands(workspace.project(), prompts);
        const NodeId subgroup = commands.newSubgroup(commands.newGroup());
        for (const char* type : {"Dimmer2", "Relay4"}) {
            ASSERT_TRUE(commands.addToLibrary(type));
            // use() places the type in the subgroup; a negative result fails the setup. The two
            // devices end up at 1.1.1 and 1.1.2, as named in the class comment.
            ASSERT_GE(commands.use(workspace.project().library().indexOf(type), subgroup), 0);
        }
        frm = std::make_unique<TMonitorFrm>(workspace);
        // The monitor's link takes the rig's local address before any test connects.
        frm->monitor().link().setLocalAddress(rig.local);
        // Errors are collected instead of shown, so no box blocks a test; a test that wants the
        // real boxes clears the presenter.
        frm->setErrorPresenter([this](const QString& m) { errors << m; });
        // Status hints are collected in the order they come, so tests can check the last one.
        QObject::connect(frm.get(), &ToolWindow::hint, [this](const QString& h) { hints << h; });
    }

    void TearDown() override {
        if (frm) {
            frm->hide();
            // Closing a connected window sends an unregister. Waiting up to 3 s lets that request
            // finish before the members are destroyed in reverse order: frm first, the rig last.
            frm->monitor().link().waitForRequests(3000);
        }
    }

    template <typename T> T* find(QWidget* in, const char* name) const {
        return in->findChild<T*>(QString::fromLatin1(name));
    }
    template <typename T> T* find(const char* name) const { return find<T>(frm.get(), name); }

    // Clicks Connect and waits for the title that marks the connected state, giving false if it
    // never appears.
    bool connectByClick() {
        QTest::mouseClick(find<QPushButton>("ConnectBtn"), Qt::LeftButton);
        return waitUntil([&] { return frm->windowTitle() == "tvn Monitor [CONNECTED]"; });
    }

    // The workspace's text for a command code on the device at 1.1.d. In the full form the text
    // starts with the device's address, which the Name cell and the relay search below depend on.
    QString name(quint8 d, quint8 code, bool full = true) const {
        return workspace.commandToText(1, 1, d, code, full);
    }

    // Declared first, so it is destroyed last, after the window that talks to it.
    LinkRig rig;
    ScriptedPrompts prompts;
    Workspace workspace;
    std::unique_ptr<TMonitorFrm> frm;
    QStringList hints;
    QStringList errors;
};

TEST_F(MonitorFrmTest, ConnectsAndShowsEveryMessageWithItsFullLine) {
    frm->show();
    EXPECT_EQ(frm->windowTitle(), "tvn Monitor");
    EXPECT_EQ(find<QLineEdit>("IPEdt")->text(), rig.device.toString());
    // The key field hides what is typed.
    EXPECT_EQ(find<QLineEdit>("KeyEdt")->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(connectByClick());
    EXPECT_EQ(find<QPushButton>("ConnectBtn")->text(), "Disconnect");
    EXPECT_TRUE(hints.contains("Connecting..."));
    // Hints come in order: the connecting hint first, the success hint last.
    EXPECT_EQ(hints.last(), "Successfuly connected.");
    EXPECT_EQ(workspace.settings().IP, rig.device.toString());

    auto* grid = find<QTableView>("MessagesGrd");
    auto* full = find<QLineEdit>("FullMessageEdt");
    QStringList headers;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        headers << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"From", "To", "Type", "Name", "Data", "Time"}));

    // Four frames: a command, a response, a broadcast and a 7-byte message with no data. The first
    // three bytes are the receiver and the next three the sender, as the From and To cells below
    // show.
    rig.sim->injectBusMessages({hexBytes("010101 010102 20 0180"), hexBytes("000000 010101 A0 00"),
                                hexBytes("000000 010102 0A 03"), hexBytes("010102 010101 21")});
    ASSERT_TRUE(waitUntil([&] { return grid->model()->rowCount() == 4; }));
    const auto cell = [&](int r, int c) {
        return grid->model()->index(r, c).data().toString();
    };
    const QString dimmer = workspace.addressToText(1, 1, 1);
    const QString relay = workspace.addressToText(1, 1, 2);
    // A command and a response: the command's name without the device's.
    EXPECT_EQ(cell(0, 0), relay);
    EXPECT_EQ(cell(0, 1), dimmer);
    EXPECT_EQ(cell(0, 2), "Command");
    // The full command text begins with the dimmer's address and two more characters; dropping
    // them leaves the Name cell. The byte 20 in hex is the 32 passed here.
    EXPECT_EQ(cell(0, 3), name(1, 32).mid(dimmer.size() + 2));
    EXPECT_EQ(cell(0, 4), "0180");
    EXPECT_EQ(cell(1, 2), "Response");
    // The response row shows the same name as the command row.
    EXPECT_EQ(cell(1, 3), cell(0, 3));
    // A broadcast by its whole name; a 7-byte message without data.
    EXPECT_EQ(cell(2, 1), "All Devices");
    EXPECT_EQ(cell(2, 2), "Broadcast");
    // The broadcast name comes from the project's list of broadcast names; the next check keeps
    // this one from passing on two empty texts.
    EXPECT_EQ(cell(2, 3), workspace.project().broadcastNames().value(0));
    EXPECT_FALSE(cell(2, 3).isEmpty());
    // With no data bytes the Data cell is empty, while the Time cell is still filled.
    EXPECT_EQ(cell(3, 4), "");
    EXPECT_FALSE(cell(3, 5).isEmpty());

    // The newest row is selected and its full line shown; a click shows another's.
    EXPECT_EQ(grid->currentIndex().row(), 3);
    // Byte groups are joined with spaces, so an empty data group leaves a trailing space.
    EXPECT_EQ(full->text(), "010102 010101 21 ");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 2)).center());
    EXPECT_EQ(full->text(), "010101 010102 20 0180");
    // The header row shows no full line.
    QHeaderView* header = grid->horizontalHeader();
    // A click on a header section picks no message row, and the full line is emptied.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(1) + 10, 5));
    EXPECT_EQ(full->text(), "");

    // Clear, and the next message is the first row again.
    QTest::mouseClick(find<QPushButton>("ClearBtn"), Qt::LeftButton);
    // Clear removes every row; the next message becomes row 0 and is again current.
    EXPECT_EQ(grid->model()->rowCount(), 0);
    rig.sim->injectBusMessage(hexBytes("010101 000000 21 02"));
    ASSERT_TRUE(waitUntil([&] { return grid->model()->rowCount() == 1; }));
    EXPECT_EQ(full->text(), "010101 000000 21 02");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MonitorFrmTest, ClosingWhileConnectedUnregistersAndShowingAgainStartsDisconnected) {
    frm->show();
    ASSERT_TRUE(connectByClick());
    ASSERT_EQ(rig.sim->listeners().size(), 1u);
    // The simulator keeps one listener per registered client, and this id is what the unregister
    // must carry.
    const quint8 id = rig.sim->listeners().front();
    frm->close();
    EXPECT_FALSE(frm->isVisible());
    // The unregister goes out in the background, so the test waits for it before reading the log.
    ASSERT_TRUE(frm->monitor().link().waitForRequests(3000));
    EXPECT_EQ(rig.sim->requests().back().command, (Bytes{LinkFrames::Unregister, id}));
    EXPECT_TRUE(rig.sim->listeners().empty());
    // Shown again, the window starts disconnected instead of reconnecting.
    frm->show();
    EXPECT_EQ(frm->windowTitle(), "tvn Monitor");
    EXPECT_EQ(find<QPushButton>("ConnectBtn")->text(), "Connect");
}

// A key text that is no hex number, the empty one included, goes out as key
// 0; the device's one-byte refusal is the monitor's answer like any other, so
// the connect fails with its hint and no box.
TEST_F(MonitorFrmTest, AKeyThatIsNoHexNumberConnectsWithKeyZero) {
    frm->setErrorPresenter({}); // the boxes a user sees
    frm->show();
    // The first lambda makes one connect attempt and waits for the failure hint; the second checks
    // that the window was left disconnected.
    expectSentWithKeyZero(
        *rig.sim, find<QLineEdit>("KeyEdt"), LinkFrames::identifyCommand(), {},
        [&] {
            hints.clear();
            QTest::mouseClick(find<QPushButton>("ConnectBtn"), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return hints.contains("Connection failed."); }));
        },
        [&] {
            EXPECT_EQ(frm->windowTitle(), "tvn Monitor");
            EXPECT_EQ(find<QPushButton>("ConnectBtn")->text(), "Connect");
        });
}

TEST_F(MonitorFrmTest, TheKeyCanBeShown) {
    auto* key = find<QLineEdit>("KeyEdt");
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    // The show action belongs to the key field; its button is looked up only after the window is
    // shown.
    auto* show = key->findChild<QAction*>("KeyShowAct");
    ASSERT_NE(show, nullptr);
    frm->show();
    QToolButton* eye = revealEyeOf(*key);
    ASSERT_NE(eye, nullptr);
    // Each click on the eye toggles between hidden and plain text.
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(key->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
}

TEST_F(MonitorFrmTest, ExportsToCsvAskingOnceBeforeReplacing) {
    frm->show();
    ASSERT_TRUE(connectByClick());
    rig.sim->injectBusMessages({hexBytes("010101 010102 20 0180")});
    auto* grid = find<QTableView>("MessagesGrd");
    ASSERT_TRUE(waitUntil([&] { return grid->model()->rowCount() == 1; }));

    QTemporaryDir dir;
    // Answers the save dialog with a path in the temporary folder and then clicks Export; along
    // the way it checks the dialog's title and its only filter.
    const auto exportAs = [&](const QString& typed) {
        answerModal([&](QWidget* modal) {
            auto* save = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(save, nullptr);
            EXPECT_EQ(save->windowTitle(), "Export to ...");
            EXPECT_EQ(save->nameFilters(), QStringList{"CSV files (*.csv)"});
            save->selectFile(dir.filePath(typed));
            QMetaObject::invokeMethod(save, "accept");
        });
        QTest::mouseClick(find<QPushButton>("ExportBtn"), Qt::LeftButton);
    };
    // A name typed with .txt is written as bus.csv, and no bus.txt appears.
    exportAs("bus.txt");
    QFile written(dir.filePath("bus.csv"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    written.close();
    // Lines end in CR LF, so splitting on LF leaves a CR on each line and an empty last piece: the
    // header, one row, then the empty piece.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "From;To;Type;Name;Data;Time;Full Message\r");
    // The row ends with Data, Time and the full line, separated by semicolons.
    EXPECT_TRUE(lines[1].endsWith(";0180;" + grid->model()->index(0, 5).data().toString().toLatin1() +
                                  ";010101 010102 20 0180\r"));
    EXPECT_EQ(lines[2], "");
    EXPECT_FALSE(QFile::exists(dir.filePath("bus.txt")));

    // Over the existing file: one question, and Yes replaces it.
    QTest::mouseClick(find<QPushButton>("ClearBtn"), Qt::LeftButton);
    int questions = 0;
    // The replace question is a nested modal box, so a timer polls every 20 ms while the export
    // runs, answering and counting each box it sees.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++questions;
            EXPECT_EQ(box->text(),
                      "\"" + dir.filePath("bus.csv") + "\" already exists.\nDo you want to replace it?");
            box->button(QMessageBox::Yes)->click();
        }
    });
    answerer.start(20);
    exportAs("bus.csv");
    answerer.stop();
    // Exactly one box was seen, the replace question.
    EXPECT_EQ(questions, 1);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The grid was cleared first, so the replaced file holds only the header.
    EXPECT_EQ(written.readAll(), "From;To;Type;Name;Data;Time;Full Message\r\n");
}

TEST_F(MonitorFrmTest, SendDialogFromTheMonitorIsModelessPreselectsNothingAndSendsThroughIt) {
    frm->show();
    ASSERT_TRUE(connectByClick());
    // A command prepared elsewhere is set; opening the dialog from the monitor clears it, so
    // nothing is preselected.
    workspace.project().setCurrentCmd2Exec(name(1, 32));
    QTest::mouseClick(find<QPushButton>("SendBtn"), Qt::LeftButton);
    TSendFrm& send = frm->sendFrm();
    // The dialog is modeless: the click returns with the dialog still open.
    ASSERT_TRUE(send.isVisible());
    EXPECT_FALSE(send.isModal());
    EXPECT_EQ(workspace.project().currentCmd2Exec(), "");
    auto* command = find<QComboBox>(&send, "CommandCmb");
    EXPECT_EQ(command->currentIndex(), -1);
    QStringList items;
    for (int i = 0; i < command->count(); ++i)
        items << command->itemText(i);
    const QStringList broadcasts{"BROADCAST::" + workspace.project().broadcastNames().value(0),
                                 "BROADCAST::" + workspace.project().broadcastNames().value(1)};
    // The two broadcasts come first, then each device's commands: codes 32 and 33 on 1.1.1, and 80
    // to 82 on 1.1.2.
    EXPECT_EQ(items, (QStringList{broadcasts[0], broadcasts[1], name(1, 32), name(1, 33), name(2, 80),
                                  name(2, 81), name(2, 82)}));

    // Connected: the monitor's address is shown and used, with its key.
    auto* ip = find<QLineEdit>(&send, "IPEdt");
    EXPECT_EQ(ip->text(), rig.device.toString());
    // While the monitor is connected, the address and key fields are locked to the monitor's own.
    EXPECT_FALSE(ip->isEnabled());
    EXPECT_FALSE(find<QLineEdit>(&send, "KeyEdt")->isEnabled());

    // The dimmer's "Fade to" (2 to 3 bytes) with one byte typed.
    command->setFocus();
    // The command is typed rather than picked, so the dialog has to match the text to a list item.
    QTest::keyClicks(command->lineEdit(), name(1, 33).left(name(1, 33).size() - 2));
    QTest::keyClicks(command->lineEdit(), name(1, 33).right(2));
    typeInto(find<QLineEdit>(&send, "DataEdt"), "7");
    // The data text becomes 7 followed by " f". It goes out as 7F00, with a zero byte after 7F
    // because this command takes at least two bytes.
    QTest::keyClicks(find<QLineEdit>(&send, "DataEdt"), " f");
    // Clearing the log first means the one request checked is the send.
    rig.sim->clearLog();
    QTest::mouseClick(find<QPushButton>(&send, "SendBtn"), Qt::LeftButton);
    ASSERT_TRUE(frm->monitor().link().waitForRequests(3000));
    ASSERT_EQ(rig.sim->requests().size(), 1u);
    // The 21 in the frame is 33 in hex, the code of the chosen command.
    EXPECT_EQ(rig.sim->requests().front().command, hexBytes("0A010101 03 21 7F00"));
    // The monitor's key is used, which is the default key from the settings.
    EXPECT_EQ(rig.sim->requests().front().key, ConnectionDeviceSim::DefaultAccessKey);

    // Hiding empties the lists.
    send.hide();
    EXPECT_EQ(command->count(), 0);
    EXPECT_TRUE(send.entries().empty());
}

// A relay board's "Switch On" is a command, not a broadcast: the bus device
// answers it, and the monitor shows both.
TEST_F(MonitorFrmTest, ARelayBoardsSwitchOnIsACommandThatTheDeviceAnswers) {
    frm->show();
    ASSERT_TRUE(connectByClick());
    QTest::mouseClick(find<QPushButton>("SendBtn"), Qt::LeftButton);
    TSendFrm& send = frm->sendFrm();
    auto* command = find<QComboBox>(&send, "CommandCmb");
    const QString relay = workspace.addressToText(1, 1, 2);
    QString switchOn;
    // The Switch On item is found by the relay's address at its start and its name at its end,
    // instead of building the whole text.
    for (int i = 0; i < command->count(); ++i) {
        if (command->itemText(i).startsWith(relay) && command->itemText(i).endsWith("::Switch On"))
            switchOn = command->itemText(i);
    }
    ASSERT_FALSE(switchOn.isEmpty());
    command->setFocus();
    QTest::keyClicks(command->lineEdit(), switchOn);
    typeInto(find<QLineEdit>(&send, "DataEdt"), "01");
    QTest::mouseClick(find<QPushButton>(&send, "SendBtn"), Qt::LeftButton);

    auto* grid = find<QTableView>("MessagesGrd");
    // The monitor shows both the dialog's own command and the relay's response, so two rows.
    ASSERT_TRUE(waitUntil([&] { return grid->model()->rowCount() == 2; }))
        << "rows: " << grid->model()->rowCount();
    const auto cell = [&](int r, int c) {
        return grid->model()->index(r, c).data().toString();
    };
    EXPECT_EQ(cell(0, 1), relay);
    EXPECT_EQ(cell(0, 2), "Command");
    EXPECT_TRUE(cell(0, 3).endsWith("Switch On")) << cell(0, 3).toStdString();
    EXPECT_EQ(cell(0, 4), "01");
    // The response comes from the relay and carries the command's name.
    EXPECT_EQ(cell(1, 0), relay);
    EXPECT_EQ(cell(1, 2), "Response");
    EXPECT_EQ(cell(1, 3), cell(0, 3));
    send.hide();
}

TEST_F(MonitorFrmTest, NotConnectedTheDialogSendsToTheAddressSettingWithTheKeyTypedInTheMonitor) {
    frm->show();
    // Lower-case hex is typed here; it still parses to the default key, as the request below
    // shows.
    typeInto(find<QLineEdit>("KeyEdt"), Key.toLower());
    QTest::mouseClick(find<QPushButton>("SendBtn"), Qt::LeftButton);
    TSendFrm& send = frm->sendFrm();
    auto* ip = find<QLineEdit>(&send, "IPEdt");
    auto* key = find<QLineEdit>(&send, "KeyEdt");
    // When not connected, the address field is editable and starts with the address setting.
    EXPECT_TRUE(ip->isEnabled());
    EXPECT_EQ(ip->text(), rig.device.toString());
    EXPECT_EQ(key->text(), Key.toLower());

    // A broadcast without data: the six-byte frame.
    auto* command = find<QComboBox>(&send, "CommandCmb");
    command->setFocus();
    QTest::keyClicks(command->lineEdit(), "BROADCAST::" + workspace.project().broadcastNames().value(1));
    QTest::mouseClick(find<QPushButton>(&send, "SendBtn"), Qt::LeftButton);
    ASSERT_TRUE(frm->monitor().link().waitForRequests(3000));
    ASSERT_EQ(rig.sim->requests().size(), 1u);
    EXPECT_EQ(rig.sim->requests().front().command, hexBytes("0A000000 01 0B"));
    EXPECT_EQ(rig.sim->requests().front().key, ConnectionDeviceSim::DefaultAccessKey);
    // Sending through the dialog does not connect the monitor.
    EXPECT_FALSE(frm->monitor().isConnected());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MonitorFrmTest, SendDialogFromTheCommandPanelIsModalWithThePreparedCommand) {
    // The prepared command is upper-cased; the dialog still finds its item and shows it in the
    // list's own spelling.
    workspace.project().setCurrentCmd2Exec(name(2, 81).toUpper());
    TSendFrm send(workspace);
    bool checked = false;
    // The callback gets the dialog while openModal() runs; rejecting it lets openModal() return.
    answerModal([&](QWidget* modal) {
        EXPECT_EQ(modal, &send);
        auto* command = find<QComboBox>(&send, "CommandCmb");
        EXPECT_EQ(command->currentText(), name(2, 81));
        // Not connected: the address setting and the key typed here.
        auto* ip = find<QLineEdit>(&send, "IPEdt");
        EXPECT_TRUE(ip->isEnabled());
        EXPECT_EQ(ip->text(), rig.device.toString());
        checked = true;
        send.reject();
    });
    send.openModal();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(send.isVisible());
}

// The Time cell is the time of day as the system's long format shows it,
// without a time zone.
TEST_F(MonitorFrmTest, TheTimeCellHasNoTimeZone) {
    frm->show();
    ASSERT_TRUE(connectByClick());
    rig.sim->injectBusMessage(hexBytes("010101 010102 20 0180"));
    auto* grid = find<QTableView>("MessagesGrd");
    ASSERT_TRUE(waitUntil([&] { return grid->model()->rowCount() == 1; }));
    const QString time = grid->model()->index(0, 5).data().toString();
    // Hours, minutes and seconds, with colons or dots between them depending on the system's
    // format.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}[:.]\\d{2}[:.]\\d{2}")).match(time).hasMatch())
        << time.toStdString();
    const QString zone = QDateTime::currentDateTime().timeZoneAbbreviation();
    // An empty abbreviation would let the next check pass on nothing.
    ASSERT_FALSE(zone.isEmpty());
    EXPECT_FALSE(time.contains(zone)) << time.toStdString();
    // No leading or trailing space remains.
    EXPECT_EQ(time, time.trimmed());
}

// The columns fit what they show and the last one takes the rest; a column
// the user has sized keeps its width. The window keeps its size and its
// column widths when it is shown again, and from one run to the next.
TEST_F(MonitorFrmTest, ColumnsFitTheirContentsAndTheLayoutIsKept) {
    // A fixed window size, which later checks expect to be kept.
    frm->resize(900, 420);
    frm->show();
    ASSERT_TRUE(connectByClick());
    rig.sim->injectBusMessage(hexBytes("010101 010102 20 0180"));
    auto* grid = find<QTableView>("MessagesGrd");
    ASSERT_TRUE(waitUntil([&] { return grid->model()->rowCount() == 1; }));
    QHeaderView* header = grid->horizontalHeader();
    for (int c = 0; c < 5; ++c) {
        const QModelIndex cell = grid->model()->index(0, c);
        // Each of the first five columns is at least as wide as its content, up to the
        // MaxFittedWidth cap.
        EXPECT_GE(header->sectionSize(c),
                  std::min(grid->sizeHintForIndex(cell).width(), TMonitorFrm::MaxFittedWidth))
            << c;
    }
    // The long names of From and To widened their columns.
    EXPECT_GT(header->sectionSize(0), 80);
    EXPECT_GT(header->sectionSize(1), 80);
    // The last column ends at the viewport's right edge, taking whatever width the others leave.
    EXPECT_EQ(header->sectionPosition(5) + header->sectionSize(5), grid->viewport()->width());
    // A long data cell widens its column only so far (the full line shows below).
    rig.sim->injectBusMessage(hexBytes(("010101 010102 20 " + QByteArray(200, 'A')).constData()));
    ASSERT_TRUE(waitUntil([&] { return grid->model()->rowCount() == 2; }));
    EXPECT_LT(header->sectionSize(4), grid->sizeHintForIndex(grid->model()->index(1, 4)).width());

    // The user narrows the From column by dragging its border.
    const int border = header->sectionPosition(1) - 1;
    const int from = header->sectionSize(0);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(border, 5));
    QTest::mouseMove(header->viewport(), QPoint(border - 40, 5));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(border - 40, 5));
    ASSERT_EQ(header->sectionSize(0), from - 40);
    rig.sim->injectBusMessage(hexBytes("010102 010101 21 02"));
    ASSERT_TRUE(waitUntil([&] { return grid->model()->rowCount() == 3; }));
    // A new row refits the columns, except the one the user sized.
    EXPECT_EQ(header->sectionSize(0), from - 40);

    // layout() gives the window size and the column widths.
    const MonitorLayout::Layout shown = frm->layout();
    EXPECT_EQ(shown.width, 900);
    EXPECT_EQ(shown.height, 420);
    frm->hide();
    frm->show();
    EXPECT_EQ(frm->layout().columns, shown.columns);
    EXPECT_EQ(frm->size(), QSize(900, 420));

    // The next run: written with the settings at the end, read by the next window.
    frm->hide();
    // Hiding disconnects in the background; the wait lets that request finish before the window is
    // destroyed below.
    ASSERT_TRUE(frm->monitor().link().waitForRequests(3000));
    // The layout goes into the settings here, and the next window reads it back from them.
    workspace.saveSettings();
    frm.reset();
    TMonitorFrm next(workspace);
    EXPECT_EQ(next.size(), QSize(900, 420));
    EXPECT_EQ(next.layout().columns, shown.columns);
}

} // namespace
