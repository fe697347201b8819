#include "link/LinkRig.h"

#include "link/frames/LinkFrames.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A hub subscribed for the connection device at rig.device, listening on rig.local.
struct HubTest : ::testing::Test {
    explicit HubTest(LinkTimings timings = LinkRig::shortTimings())
        : rig(LinkRig::defaultConfig(), timings) {}

    LinkRig rig;
    std::shared_ptr<ListenerMailbox> mailbox =
        std::make_shared<ListenerMailbox>(LinkFrames::ListenerMinLength, rig.timings.MailboxCapacity);

    void SetUp() override {
        ASSERT_TRUE(rig.sim);
        ASSERT_TRUE(rig.hub->activate(mailbox, rig.local, rig.device)) << rig.hub->lastError().toStdString();
    }

    // A connection to the listener from `from`.
    std::unique_ptr<QTcpSocket> connectFrom(const QHostAddress& from) { return connectFrom(from, rig.local); }
    std::unique_ptr<QTcpSocket> connectFrom(const QHostAddress& from, const QHostAddress& listener) {
        auto socket = std::make_unique<QTcpSocket>();
        EXPECT_TRUE(socket->bind(from));
        socket->connectToHost(listener, rig.hub->port());
        EXPECT_TRUE(socket->waitForConnected(1000));
        return socket;
    }

    void send(const QHostAddress& from, const Bytes& message, bool close = true) {
        sendTo(rig.local, from, message, close);
    }

    void sendTo(const QHostAddress& listener, const QHostAddress& from, const Bytes& message,
                bool close = true) {
        auto socket = connectFrom(from, listener);
        socket->write(reinterpret_cast<const char*>(message.data()), qint64(message.size()));
        socket->waitForBytesWritten(1000);
        if (close)
            socket->disconnectFromHost();
        else
            kept.push_back(std::move(socket));
    }

    std::optional<Bytes> next(int ms = 1000) { return mailbox->take(QDeadlineTimer(ms)); }

    std::vector<std::unique_ptr<QTcpSocket>> kept;
};

const Bytes answer{0, 0, 0, 1, 1, 1, 0x80, 0x20, 0x01, 0x55};

TEST_F(HubTest, ListensOnTheGivenAddressAndHandsOverEachMessage) {
    EXPECT_TRUE(rig.hub->isListening());
    EXPECT_EQ(rig.hub->boundAddress(), rig.local);
    send(rig.device, answer);
    send(rig.device, {0, 0, 0, 1, 1, 2, 0x04});
    EXPECT_EQ(next(), answer);
    EXPECT_EQ(next(), (Bytes{0, 0, 0, 1, 1, 2, 0x04}));
}

// A long gap, so that a connection that has begun a message keeps it open.
struct SlowGapHubTest : HubTest {
    static LinkTimings timings() {
        LinkTimings t = LinkRig::shortTimings();
        t.TCPTimeOut = 5000;
        t.ReplyGap = 2000;
        return t;
    }
    SlowGapHubTest()
        : HubTest(timings()) {}
};

TEST_F(SlowGapHubTest, MessagesKeepTheOrderInWhichTheyBegan) {
    const Bytes first{0, 0, 0, 1, 1, 1, 0x80, 0x01};
    const Bytes second{0, 0, 0, 1, 1, 2, 0x80, 0x02};
    auto early = connectFrom(rig.device);
    early->write(reinterpret_cast<const char*>(first.data()), qint64(first.size()));
    early->waitForBytesWritten(1000);
    auto silent = connectFrom(rig.device); // connected earlier, yet holds nothing back
    send(rig.device, second);
    EXPECT_FALSE(next(100)); // the later message waits for the one that began earlier
    early->disconnectFromHost();
    EXPECT_EQ(next(), first);
    EXPECT_EQ(next(), second);
}

// While every place is receiving a message, a new connection waits its turn
// and its message is handed over once a place is free: nothing is dropped.
TEST_F(SlowGapHubTest, ANewConnectionWaitsWhileEveryPlaceIsReceiving) {
    for (int i = 0; i < rig.timings.ListenerMaxConnections; ++i) {
        kept.push_back(connectFrom(rig.device));
        kept.back()->write("\x00", 1); // a message has begun on each
        kept.back()->waitForBytesWritten(1000);
    }
    const Bytes late{0, 0, 0, 1, 1, 3, 0x80, 0x03};
    send(rig.device, late);
    EXPECT_FALSE(next(300));
    for (auto& socket : kept)
        socket->disconnectFromHost(); // one-byte messages: too short to hand over
    EXPECT_EQ(next(3000), late);
}

// Far more connections than places while every place is receiving: each is
// taken from the system at once (none is turned away to try again a second
// later), waits unread, and its message follows in turn.
TEST_F(SlowGapHubTest, AHundredWaitingConnectionsAreAllTakenAndServed) {
    for (int i = 0; i < rig.timings.ListenerMaxConnections; ++i) {
        kept.push_back(connectFrom(rig.device));
        kept.back()->write("\x00", 1);
        kept.back()->waitForBytesWritten(1000);
    }
    std::vector<std::unique_ptr<QTcpSocket>> waiting;
    for (int i = 0; i < 100; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        ASSERT_TRUE(socket->bind(rig.device));
        socket->connectToHost(rig.local, rig.hub->port());
        ASSERT_TRUE(socket->waitForConnected(500)) << "connection " << i << " was turned away";
        const Bytes message{0, 0, 0, 1, 1, 1, 0x80, quint8(i)};
        socket->write(reinterpret_cast<const char*>(message.data()), qint64(message.size()));
        socket->waitForBytesWritten(1000);
        socket->disconnectFromHost();
        waiting.push_back(std::move(socket));
    }
    for (auto& socket : kept)
        socket->disconnectFromHost(); // one-byte messages: too short to hand over
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(next(3000), (Bytes{0, 0, 0, 1, 1, 1, 0x80, quint8(i)})) << i;
}

TEST_F(HubTest, DropsMessagesTooShortOrTooLong) {
    send(rig.device, {0, 0, 0, 1});
    send(rig.device, Bytes(256, 0x11));
    send(rig.device, Bytes(255, 0x22)); // the longest a message can be
    EXPECT_EQ(next(), Bytes(255, 0x22));
    EXPECT_FALSE(next(100));
}

TEST_F(HubTest, ConnectionsFromAnyOtherAddressAreClosedUnread) {
    auto hostile = connectFrom(rig.other);
    hostile->write("\x00\x00\x00\x01\x01\x01\x80\x20\x01\x55", 10);
    EXPECT_TRUE(hostile->state() == QAbstractSocket::UnconnectedState || hostile->waitForDisconnected(1000));
    EXPECT_FALSE(next(200));
    // The hub still serves the connection device.
    send(rig.device, answer);
    EXPECT_EQ(next(), answer);
}

// A read time-out far above the gap: what ends a message shows.
struct PatientHubTest : HubTest {
    static LinkTimings timings() {
        LinkTimings t = LinkRig::shortTimings();
        t.TCPTimeOut = 5000;
        return t;
    }
    PatientHubTest()
        : HubTest(timings()) {}
};

// A connection device that keeps its connection open: each message is handed
// over after the gap, long before the read time-out, and the connection goes
// on to carry the next one.
TEST_F(PatientHubTest, AMessageEndsAtTheGapWhenThePeerStaysConnected) {
    send(rig.device, answer, false);
    EXPECT_EQ(next(2000), answer);
    const Bytes later{0, 0, 0, 1, 1, 2, 0x80, 0x21, 0x01, 0x66};
    QTcpSocket& open = *kept.back();
    open.write(reinterpret_cast<const char*>(later.data()), qint64(later.size()));
    open.waitForBytesWritten(1000);
    EXPECT_EQ(next(2000), later);
}

// A read time-out far above any hold-up a test meets.
struct SlowPeerHubTest : HubTest {
    static LinkTimings timings() {
        LinkTimings t = LinkRig::shortTimings();
        t.TCPTimeOut = 30'000;
        return t;
    }
    SlowPeerHubTest()
        : HubTest(timings()) {}
};

// A connection device whose message is held up after it has connected, or
// after its last message (a lost segment sent again, a busy machine): each
// message that comes within the read time-out is taken.
TEST_F(SlowPeerHubTest, AMessageThatComesLateWithinTheReadTimeOutIsTaken) {
    const Bytes second{0, 0, 0, 1, 1, 2, 0x80, 0x21, 0x01, 0x66};
    auto slow = connectFrom(rig.device);
    for (const Bytes& message : {answer, second}) {
        QThread::msleep(1500);
        slow->write(reinterpret_cast<const char*>(message.data()), qint64(message.size()));
        slow->waitForBytesWritten(1000);
        EXPECT_EQ(next(5000), message);
    }
}

// ... and one that brings nothing for the read time-out is closed.
TEST_F(HubTest, AConnectionThatSendsNothingIsClosedAtTheReadTimeOut) {
    auto idle = connectFrom(rig.device);
    EXPECT_TRUE(idle->waitForDisconnected(10'000));
}

// Idle connections held from the device's address take every place; each
// real message still gets in, in the place of the connection idle longest.
TEST_F(PatientHubTest, IdleConnectionsCannotKeepRealMessagesOut) {
    for (int i = 0; i < rig.timings.ListenerMaxConnections; ++i)
        kept.push_back(connectFrom(rig.device));
    for (quint8 m = 0; m < 12; ++m) {
        const Bytes message{0, 0, 0, 1, 1, 1, 0x80, m};
        send(rig.device, message);
        EXPECT_EQ(next(2000), message) << int(m);
        kept.push_back(connectFrom(rig.device)); // the hostile peer takes the place again
    }
}

TEST_F(HubTest, ABurstOfConnectionsLosesNoMessage) {
    std::vector<Bytes> burst;
    for (int i = 0; i < 4 * rig.timings.ListenerMaxConnections; ++i)
        burst.push_back({0, 0, 0, 1, 1, 1, 0x80, quint8(i)});
    for (const Bytes& message : burst)
        send(rig.device, message, false); // all open at once
    for (auto& socket : kept)
        socket->disconnectFromHost();
    for (const Bytes& message : burst)
        EXPECT_EQ(next(), message);
}

TEST_F(HubTest, StopsWhenTheLastSubscriberLeaves) {
    auto monitor = std::make_shared<ListenerMailbox>(LinkFrames::MonitorListenerMinLength, 16);
    ASSERT_TRUE(rig.hub->activate(monitor, rig.local, rig.device));
    send(rig.device, {0, 0, 0, 1, 1, 1}); // too short for the monitor
    send(rig.device, answer);
    EXPECT_EQ(next(), (Bytes{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(monitor->take(QDeadlineTimer(1000)), answer);
    EXPECT_FALSE(monitor->take(QDeadlineTimer(50)));

    rig.hub->deactivate(mailbox);
    EXPECT_TRUE(rig.hub->isListening());
    rig.hub->deactivate(monitor);
    EXPECT_FALSE(rig.hub->isListening());
}

TEST_F(HubTest, SubscribersOnTwoLocalAddressesKeepTheirOwnServers) {
    // A second subscriber whose connection to the device leaves from another
    // local address: the hub listens on both, and each leaving ends only
    // what it alone used.
    const QHostAddress second(rig.local.toIPv4Address() + 3); // .4 of the rig's block
    auto other = std::make_shared<ListenerMailbox>(LinkFrames::ListenerMinLength, 16);
    ASSERT_TRUE(rig.hub->activate(other, second, rig.device)) << rig.hub->lastError().toStdString();
    EXPECT_EQ(rig.hub->boundAddress(), second);
    sendTo(second, rig.device, answer);
    EXPECT_EQ(next(), answer);
    EXPECT_EQ(other->take(QDeadlineTimer(1000)), answer);

    rig.hub->deactivate(mailbox);
    sendTo(second, rig.device, answer);
    EXPECT_EQ(other->take(QDeadlineTimer(1000)), answer);
    QTcpSocket closed;
    closed.connectToHost(rig.local, rig.hub->port());
    EXPECT_FALSE(closed.waitForConnected(1000)); // the first address is no longer served

    // Registering again moves a subscription, and its old server goes with it.
    ASSERT_TRUE(rig.hub->activate(other, rig.local, rig.device));
    send(rig.device, answer);
    EXPECT_EQ(other->take(QDeadlineTimer(1000)), answer);
    QTcpSocket gone;
    gone.connectToHost(second, rig.hub->port());
    EXPECT_FALSE(gone.waitForConnected(1000));
}

TEST_F(HubTest, BindFailureIsReported) {
    ListenerHub second(rig.timings);
    auto other = std::make_shared<ListenerMailbox>(LinkFrames::ListenerMinLength, 16);
    EXPECT_FALSE(second.activate(other, rig.local, rig.device)); // the port is taken by the first hub
    EXPECT_FALSE(second.lastError().isEmpty());
    EXPECT_FALSE(second.isListening());
}

} // namespace
