#include "link/monitor/BusMonitor.h"
#include "link/monitor/MonitorTestWait.h"

#include "BusTraffic.h"
#include "link/LinkRig.h"
#include "link/frames/LinkFrames.h"
#include "link/frames/LinkHandshake.h"
#include "link/monitor/MonitorTestProject.h"
#include "link/session/ListenerMailbox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace monitortest;

namespace {

const QString Key = QString::number(ConnectionDeviceSim::DefaultAccessKey, 16);

std::vector<Bytes> commandsSent(const ConnectionDeviceSim& sim) {
    std::vector<Bytes> out;
    for (const auto& r : sim.requests())
        out.push_back(r.command);
    return out;
}

struct BusMonitorTest : ::testing::Test {
    LinkRig rig;
    LampProject lamp;
    BusMonitor monitor{rig.hub.get(), [this](const std::vector<QByteArray>& batch) {
                           return lamp.rows(batch);
                       }};
    QStringList hints;

    void SetUp() override {
        ASSERT_TRUE(rig.sim);
        monitor.link().setLocalAddress(rig.local);
        QObject::connect(&monitor, &BusMonitor::hint, [this](const QString& h) { hints << h; });
    }

    bool connectMonitor(const QString& key = Key) {
        monitor.ConnectBtnClick(rig.device.toString(), key, rig.timings);
        monitor.link().waitForRequests(5000);
        return monitor.isConnected();
    }

    bool rowsReach(int n) {
        return waitUntil([&] { return monitor.model().rowCount() >= n; });
    }
};

TEST_F(BusMonitorTest, ConnectsAndRegistersAsMonitorListener) {
    QStringList worked;
    QObject::connect(&monitor, &BusMonitor::addressWorked, [&](const QString& host) { worked << host; });
    EXPECT_EQ(monitor.caption(), "tvn Monitor");
    ASSERT_TRUE(connectMonitor());
    EXPECT_EQ(hints, (QStringList{"Connecting...", "Successfuly connected."}));
    EXPECT_EQ(monitor.caption(), "tvn Monitor [CONNECTED]");
    EXPECT_EQ(monitor.buttonText(), "Disconnect");
    EXPECT_TRUE(monitor.aliveCheckRunning());
    EXPECT_EQ(worked, QStringList{rig.device.toString()});
    EXPECT_EQ(commandsSent(*rig.sim), (std::vector<Bytes>{LinkFrames::identifyCommand(), hexBytes("2801")}));
    EXPECT_EQ(rig.sim->requests().front().key, ConnectionDeviceSim::DefaultAccessKey);
    ASSERT_EQ(rig.sim->listeners().size(), 1u);

    // Every bus message reaches the grid; messages of fewer than 7 bytes do not.
    rig.sim->injectBusMessages(
        {hexBytes("010203 010204 21 01"), hexBytes("010203 0102"), hexBytes("000000 010203 A1 55")});
    ASSERT_TRUE(rowsReach(2));
    EXPECT_EQ(monitor.model().cell(0, MonitorModel::Name), "Relay 1::Toggle");
    EXPECT_EQ(monitor.model().cell(1, MonitorModel::Type), "Response");

    // Disconnecting unregisters the listener the device granted.
    const quint8 id = rig.sim->listeners().front();
    rig.sim->clearLog();
    monitor.ConnectBtnClick(rig.device.toString(), Key, rig.timings);
    EXPECT_FALSE(monitor.isConnected());
    EXPECT_FALSE(monitor.aliveCheckRunning());
    EXPECT_EQ(monitor.caption(), "tvn Monitor");
    EXPECT_EQ(monitor.buttonText(), "Connect");
    ASSERT_TRUE(monitor.link().waitForRequests(3000));
    EXPECT_EQ(commandsSent(*rig.sim), (std::vector<Bytes>{{0x2A, id}}));
    EXPECT_TRUE(rig.sim->listeners().empty());
    EXPECT_EQ(monitor.model().rowCount(), 2); // rows stay until cleared
}

// However the connect fails, the status line says so and nothing more: a
// refused key or a locked port is a one-byte answer like any other.
TEST_F(BusMonitorTest, AFailedConnectSaysSoOnTheStatusLineOnly) {
    struct Case {
        const char* what;
        std::function<void(ConnectionDeviceSim&)> fault;
        QString key;
    };
    const Case cases[] = {
        {"nothing listens",
         [](ConnectionDeviceSim& s) { s.setFault(ConnectionDeviceSim::Fault::RefusedConnections); }, Key},
        {"the device stays silent",
         [](ConnectionDeviceSim& s) { s.setFault(ConnectionDeviceSim::Fault::Silent); }, Key},
        {"a wrong key", [](ConnectionDeviceSim&) {}, "ABCD"},
        {"the port is locked",
         [](ConnectionDeviceSim& s) { s.setFault(ConnectionDeviceSim::Fault::PortLocked); }, Key},
        {"the registration is refused",
         [](ConnectionDeviceSim& s) {
             Bytes identified{0x31, 0x87};
             identified.insert(identified.end(), LinkHandshake::IdentifyAnswer.begin(),
                               LinkHandshake::IdentifyAnswer.end());
             s.queueReplies({identified, {0x31, 0x87, 0xA8, 0x00}});
         },
         Key},
    };
    for (const Case& c : cases) {
        LinkRig fresh;
        ASSERT_TRUE(fresh.sim);
        c.fault(*fresh.sim);
        BusMonitor m(fresh.hub.get(), [this](const std::vector<QByteArray>& b) { return lamp.rows(b); });
        m.link().setLocalAddress(fresh.local);
        QStringList seenHints;
        QObject::connect(&m, &BusMonitor::hint, [&](const QString& h) { seenHints << h; });
        m.ConnectBtnClick(fresh.device.toString(), c.key, fresh.timings);
        ASSERT_TRUE(m.link().waitForRequests(10000)) << c.what;
        EXPECT_FALSE(m.isConnected()) << c.what;
        EXPECT_FALSE(m.aliveCheckRunning()) << c.what;
        EXPECT_EQ(seenHints, (QStringList{"Connecting...", "Connection failed."})) << c.what;
    }
}

// A key text that is no hex number, the empty one included, is key 0: the
// connect goes out with it, and the device's answer decides.
TEST_F(BusMonitorTest, AKeyThatIsNoHexNumberConnectsWithKeyZero) {
    for (const char* typed : {"", "XYZ"}) {
        hints.clear();
        rig.sim->clearLog();
        EXPECT_FALSE(connectMonitor(QString::fromLatin1(typed))) << typed;
        ASSERT_EQ(rig.sim->requests().size(), 1u) << typed;
        EXPECT_EQ(rig.sim->requests().front().key, 0u) << typed;
        EXPECT_EQ(rig.sim->requests().front().command, LinkFrames::identifyCommand()) << typed;
        EXPECT_EQ(hints, (QStringList{"Connecting...", "Connection failed."})) << typed;
    }
}

TEST_F(BusMonitorTest, AFailedAliveCheckDisconnectsWithoutUnregistering) {
    monitor.setAliveCheckInterval(50);
    ASSERT_TRUE(connectMonitor());
    int disconnected = 0;
    QObject::connect(&monitor.link(), &MonitorLink::disconnected, [&] { ++disconnected; });

    // A passing check keeps the connection.
    ASSERT_TRUE(waitUntil([&] { return commandsSent(*rig.sim).size() >= 3; }));
    EXPECT_EQ(commandsSent(*rig.sim)[2][0], LinkFrames::AliveCheck);
    EXPECT_TRUE(monitor.isConnected());

    // The device has forgotten the listener (it answers 00).
    rig.sim->queueReplies({{0x31, 0x87, 0x00}});
    ASSERT_TRUE(waitUntil([&] { return !monitor.isConnected(); }));
    EXPECT_EQ(disconnected, 1);
    EXPECT_FALSE(monitor.aliveCheckRunning());
    EXPECT_EQ(monitor.caption(), "tvn Monitor");
    monitor.link().waitForRequests(3000);
    for (const Bytes& c : commandsSent(*rig.sim))
        EXPECT_NE(c[0], LinkFrames::Unregister);

    // Its listener is closed: further bus messages are not shown.
    rig.sim->injectBusMessage(hexBytes("010203 010204 21 01"));
    rig.sim->waitForForwarded(1, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(monitor.model().rowCount(), 0);
}

TEST_F(BusMonitorTest, AJobAndTheMonitorBothGetEveryMessage) {
    auto job = rig.session();
    ASSERT_TRUE(job->EstablishConnection());
    ASSERT_TRUE(connectMonitor());
    ASSERT_EQ(rig.sim->listeners().size(), 2u);

    std::vector<Bytes> traffic;
    for (quint64 n = 0; n < 10; ++n)
        traffic.push_back(BusTraffic::message(n));
    rig.sim->injectBusMessages(traffic);
    ASSERT_TRUE(rowsReach(10));
    for (const Bytes& expected : traffic)
        EXPECT_EQ(job->MyHandle->take(QDeadlineTimer(2000)), expected);
    // Each registration gets each message once, not once per registration
    // of this computer.
    EXPECT_EQ(job->MyHandle->take(QDeadlineTimer(300)), std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(monitor.model().rowCount(), 10);

    // Closing the monitor leaves the job's listener running.
    monitor.DisconnectMonitor();
    ASSERT_TRUE(monitor.link().waitForRequests(3000));
    EXPECT_EQ(rig.sim->listeners(), std::vector<quint8>{job->ListenerID});
    EXPECT_TRUE(rig.hub->isListening());
    rig.sim->injectBusMessage(traffic.front());
    EXPECT_EQ(job->MyHandle->take(QDeadlineTimer(2000)), traffic.front());
    job->UnregisterListener();
}

TEST_F(BusMonitorTest, ShowsTheSimulatorsTrafficOfEveryKind) {
    ASSERT_TRUE(connectMonitor());
    BusTraffic traffic(*rig.sim);
    traffic.start(2000, 10);
    ASSERT_TRUE(rowsReach(10));
    QStringList kinds;
    for (int r = 0; r < 5; ++r)
        kinds << monitor.model().cell(r, MonitorModel::Type);
    EXPECT_EQ(kinds, (QStringList{"Command", "Response", "Broadcast", "Command", "Command"}));
    EXPECT_EQ(monitor.model().cell(3, MonitorModel::Data), ""); // the bare one
    EXPECT_EQ(monitor.model().row(4).message.size(), 7 + 32);
    traffic.stop();
    EXPECT_EQ(traffic.sent(), 10u);
}

// The send command dialog's requests go through the monitor's link.
TEST_F(BusMonitorTest, SendsToTheConnectedDeviceWithTheMonitorsKeyOnly) {
    ConnectionDeviceSim::Config otherConfig = LinkRig::defaultConfig();
    otherConfig.listenAddress = rig.other;
    ConnectionDeviceSim otherDevice(otherConfig);
    ASSERT_TRUE(otherDevice.start());
    ASSERT_TRUE(connectMonitor());
    rig.sim->clearLog();
    std::vector<bool> sent;
    QObject::connect(&monitor.link(), &MonitorLink::sendFinished,
                     [&](bool accepted) { sent.push_back(accepted); });

    // The dialog's address and key name another device: the frame still goes
    // to the connected one, with the key the monitor connected with.
    const Bytes frame = hexBytes("0A010101 02 21 07");
    ASSERT_TRUE(monitor.link().send(frame, rig.other.toString(), "0BADF00D", rig.timings));
    ASSERT_TRUE(monitor.link().waitForRequests(3000));
    EXPECT_EQ(sent, std::vector<bool>{true});
    ASSERT_EQ(rig.sim->requests().size(), 1u);
    EXPECT_EQ(rig.sim->requests().front().command, frame);
    EXPECT_EQ(rig.sim->requests().front().key, ConnectionDeviceSim::DefaultAccessKey);
    EXPECT_TRUE(otherDevice.requests().empty());
    EXPECT_EQ(monitor.link().host(), rig.device.toString());

    // The frame is forwarded to the monitor, and the device's answer follows.
    ASSERT_TRUE(rowsReach(2));
    EXPECT_EQ(monitor.model().fullLine(0), "010101 000000 21 07");
    EXPECT_EQ(monitor.model().fullLine(1), "000000 010101 A1 07");
    monitor.DisconnectMonitor();
    monitor.link().waitForRequests(3000);
}

TEST_F(BusMonitorTest, SendsWithTheGivenAddressAndKeyWhileNotConnected) {
    std::vector<bool> sent;
    QObject::connect(&monitor.link(), &MonitorLink::sendFinished,
                     [&](bool accepted) { sent.push_back(accepted); });
    const Bytes frame = hexBytes("0A000000 01 0C");
    ASSERT_TRUE(monitor.link().send(frame, rig.device.toString(), Key, rig.timings));
    ASSERT_TRUE(monitor.link().waitForRequests(3000));
    ASSERT_EQ(rig.sim->requests().size(), 1u);
    EXPECT_EQ(rig.sim->requests().front().command, frame);
    EXPECT_FALSE(monitor.isConnected());
    EXPECT_EQ(monitor.link().host(), "");

    // The monitor's link takes the one-byte FC as its data, not as a key
    // error: the send is not accepted.
    ASSERT_TRUE(monitor.link().send(frame, rig.device.toString(), "1", rig.timings));
    ASSERT_TRUE(monitor.link().waitForRequests(3000));
    EXPECT_EQ(sent, (std::vector<bool>{true, false}));
    EXPECT_EQ(rig.sim->requests().size(), 2u);
}

// A window that takes longer than a frame to show a batch still gets its
// turn (here a zero timer, as its drawing would) before the next batch: a
// busy bus must not keep it from its events.
TEST_F(BusMonitorTest, AWindowSlowerThanAFrameGetsItsTurnBetweenBatches) {
    monitor.link().setBatchLimit(1);
    int turns = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&turns] { ++turns; });
    turn.start(0);
    std::vector<int> turnsAtBatch;
    QObject::connect(&monitor.link(), &MonitorLink::messagesArrived, [&](const std::vector<QByteArray>&) {
        turnsAtBatch.push_back(turns);
        // The first is shown at once, so that the next is due a frame after it.
        if (turnsAtBatch.size() > 1)
            QThread::msleep(2 * MonitorLink::BatchInterval);
    });
    for (quint64 n = 0; n < 3; ++n)
        monitor.link().mailbox()->push(BusTraffic::message(n));
    ASSERT_TRUE(rowsReach(3));
    ASSERT_EQ(turnsAtBatch.size(), 3u);
    EXPECT_LT(turnsAtBatch[0], turnsAtBatch[1]);
    EXPECT_LT(turnsAtBatch[1], turnsAtBatch[2]);
    for (int r = 0; r < 3; ++r) {
        const Bytes sent = BusTraffic::message(quint64(r));
        EXPECT_EQ(monitor.model().row(r).message,
                  QByteArray(reinterpret_cast<const char*>(sent.data()), qsizetype(sent.size())));
    }
}

} // namespace
