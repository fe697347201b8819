#include "link/monitor/ui/SendFrm.h"

#include "editor/TreeTestSupport.h"
#include "editor/tree/ObjectCommands.h"
#include "link/KeyZeroCheck.h"
#include "link/LinkRig.h"
#include "link/monitor/BusMonitor.h"
#include "link/monitor/ui/MonitorFrm.h"
#include "support/ComboChoice.h"
#include "support/HexBytes.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString SimKey = QString::number(ConnectionDeviceSim::DefaultAccessKey, 16).toUpper();

// A device whose commands take data of several sizes, and a broadcast
// without data.
const QByteArray SenderDefinition = R"([General]
PartID=Sender
EEPROMSize=32
Protocols=tvnw1
SubItems=Main[O]
[Commands]
Count=4
Cmd0Name=Pair
Cmd0Valu=48
Cmd0InSz=2
Cmd0Rel2=0
Cmd1Name=Up To Four
Cmd1Valu=49
Cmd1InSz=0-4
Cmd1Rel2=0
Cmd2Name=Up To Eight
Cmd2Valu=50
Cmd2InSz=0-8
Cmd2Rel2=0
Cmd3Name=Long
Cmd3Valu=51
Cmd3InSz=0-200
Cmd3Rel2=0
[Broadcast]
Count=1
Msg0Name=All Off
Msg0Valu=12
Msg0OutSz=0
Msg0Rel2=0
)";

// The send dialog opened from the bus monitor (not connected) over a project
// with one Sender at 1.1.1; the simulated connection device records every
// frame it receives.
class SendFrmTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.sim);
        QFile file(dir.filePath("Sender.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(SenderDefinition);
        file.close();
        workspace.setDevicesDir(dir.path() + '/');
        workspace.settings().IP = rig.device.toString();
        workspace.settings().DefaultAccessKey = SimKey;
        workspace.settings().TCPTimeOut = 300;
        workspace.settings().MaxSendTries = 2;
        ObjectCommands commands(workspace.project(), prompts);
        ASSERT_TRUE(commands.addToLibrary("Sender"));
        const int d = commands.use(workspace.project().library().indexOf("Sender"),
                                   commands.newSubgroup(commands.newGroup()));
        ASSERT_GE(d, 0);
        const Bytes& image = workspace.project().device(d).EEPROM;
        ASSERT_EQ(Bytes(image.begin() + 6, image.begin() + 9), (Bytes{1, 1, 1}));

        monitor = std::make_unique<TMonitorFrm>(workspace);
        monitor->monitor().link().setLocalAddress(rig.local);
        monitor->setErrorPresenter([this](const QString& m) { errors << m; });
        monitor->show();
        QTest::mouseClick(monitor->findChild<QPushButton*>("SendBtn"), Qt::LeftButton);
        send = &monitor->sendFrm();
        ASSERT_TRUE(send->isVisible());
        send->setErrorPresenter([this](const QString& m) { errors << m; });
        QObject::connect(send, &ToolWindow::hint, [this](const QString& h) { hints << h; });
        command = send->findChild<QComboBox*>("CommandCmb");
        data = send->findChild<QLineEdit*>("DataEdt");
        ASSERT_TRUE(command && data);
    }

    void TearDown() override {
        if (monitor) {
            monitor->hide();
            monitor->monitor().link().waitForRequests(3000);
        }
    }

    void typeData(const QString& text) {
        data->setFocus();
        data->selectAll();
        QTest::keyClick(data, Qt::Key_Delete);
        QTest::keyClicks(data, text);
        ASSERT_EQ(data->text(), text);
    }

    // Clicks Send and waits for the request to end.
    void clickSend() {
        QTest::mouseClick(send->findChild<QPushButton*>("SendBtn"), Qt::LeftButton);
        ASSERT_TRUE(monitor->monitor().link().waitForRequests(5000));
    }

    // The hints that said something.
    QStringList saidHints() const {
        QStringList said = hints;
        said.removeAll(QString());
        return said;
    }

    LinkRig rig;
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    Workspace workspace;
    std::unique_ptr<TMonitorFrm> monitor;
    TSendFrm* send = nullptr;
    QComboBox* command = nullptr;
    QLineEdit* data = nullptr;
    QStringList errors;
    QStringList hints;
};

// Hex digits are taken in pairs across every other character, an odd last
// digit is dropped, the data are padded to the command's minimum and cut at
// its maximum or at the frame's 100 bytes; nothing is said for any of it.
TEST_F(SendFrmTest, SendsTheFrameOfEachCase) {
    ASSERT_EQ(command->count(), 5);
    EXPECT_EQ(command->itemText(0), "BROADCAST::All Off");
    enum { AllOff, Pair, UpToFour, UpToEight, Long };
    Bytes longest = hexBytes("0A010101 5F 33");
    longest.resize(100, 0x77);
    const struct {
        const char* what;
        int item;
        QString typed;
        Bytes frame;
    } cases[] = {
        {"pairs across other characters", UpToEight, "1 2;3x4", hexBytes("0A010101 03 32 1234")},
        {"nothing typed: zeros up to the minimum", Pair, "", hexBytes("0A010101 03 30 0000")},
        {"cut at the maximum", UpToFour, "11 22 33 44 55", hexBytes("0A010101 05 31 11223344")},
        {"a broadcast without data", AllOff, "", hexBytes("0A000000 01 0C")},
        {"an odd last digit dropped", UpToEight, "12 3", hexBytes("0A010101 02 32 12")},
        {"no whole pair: zeros up to the minimum", Pair, "ZZ1", hexBytes("0A010101 03 30 0000")},
        {"cut where the frame ends", Long, QString(200, QChar('7')), longest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chooseInCombo(command, c.item);
        ASSERT_EQ(command->currentIndex(), c.item);
        typeData(c.typed);
        const size_t before = rig.sim->requests().size();
        clickSend();
        ASSERT_EQ(rig.sim->requests().size(), before + 1);
        EXPECT_EQ(rig.sim->requests().back().command, c.frame);
        EXPECT_EQ(rig.sim->requests().back().key, ConnectionDeviceSim::DefaultAccessKey);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_TRUE(saidHints().isEmpty()) << saidHints().join('|').toStdString();
    EXPECT_TRUE(send->isVisible());
}

// A send that fails shows nothing either: no box, no status-line text.
TEST_F(SendFrmTest, AFailedSendShowsNothing) {
    chooseInCombo(command, 0);
    rig.sim->setFault(ConnectionDeviceSim::Fault::WrongKey);
    clickSend(); // FC is the reply, not the 00 a send expects
    EXPECT_EQ(rig.sim->requests().size(), 1u);
    QLineEdit* ip = send->findChild<QLineEdit*>("IPEdt");
    ip->setFocus();
    ip->selectAll();
    QTest::keyClicks(ip, rig.other.toString()); // nothing listens there
    clickSend();
    EXPECT_EQ(rig.sim->requests().size(), 1u);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    EXPECT_TRUE(saidHints().isEmpty()) << saidHints().join('|').toStdString();
}

// A key text that is no hex number, the empty one included, goes out as key
// 0; the device refuses it, and the dialog shows nothing of it.
TEST_F(SendFrmTest, AKeyThatIsNoHexNumberIsSentAsZero) {
    monitor->setErrorPresenter({}); // the boxes a user sees
    send->setErrorPresenter({});
    chooseInCombo(command, 0);
    QLineEdit* key = send->findChild<QLineEdit*>("KeyEdt");
    EXPECT_EQ(key->text(), SimKey); // the monitor's, which the dialog starts from
    // clickSend waits for the reply's hand-over, where a box would come from.
    expectSentWithKeyZero(
        *rig.sim, key, hexBytes("0A000000 01 0C"), {}, [&] { clickSend(); }, [] {});
    EXPECT_TRUE(saidHints().isEmpty()) << saidHints().join('|').toStdString();
    EXPECT_TRUE(send->isVisible());
}

} // namespace
