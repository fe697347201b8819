#include "link/LinkRig.h"

#include "link/frames/LinkFrames.h"
#include "link/frames/LinkHandshake.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMutex>
#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QThread>

#include <stdexcept>

using namespace LinkFrames;
using Fault = ConnectionDeviceSim::Fault;

namespace {

// Builds a reply as the session receives framed data: the two frame tags followed by the given
// bytes.
Bytes framedOf(const Bytes& data) {
    Bytes reply{FrameTag0, FrameTag1};
    reply.insert(reply.end(), data.begin(), data.end());
    return reply;
}

struct SessionTest : ::testing::Test {
    LinkRig rig;
    std::unique_ptr<LinkSession> link = rig.session();
    SessionOutput out{*link};

    // Each test needs a simulator; the rig leaves it null when it found no free loopback address.
    void SetUp() override { ASSERT_TRUE(rig.sim) << "no free loopback address"; }

    // Bus read of `count` bytes at `address` of device 1.1.n, with its awaited answer.
    Bytes readRequest(int device, quint8 address, quint8 count) {
        const auto a = LinkRig::address(device);
        link->WaitFor = {a[0], a[1], a[2], ReadAnswer, address, count};
        const auto memory = rig.sim->device(device - 1).eeprom;
        link->WaitFor.insert(link->WaitFor.end(), memory.begin() + address, memory.begin() + address + count);
        return busCommand(a, 0x00, {address, count});
    }
};

TEST_F(SessionTest, SendsTheExactFrameOfEachRequest) {
    const Bytes commands[] = {
        identifyCommand(),
        {0x0C, 0, 1, 0, 0, 0, 2, 1, 1, 9},
        busCommand(LinkRig::address(1), 0x01, {0x20, 0x02, 0xAA, 0xBB}),
        readOwnCommand(0, 6),
        {0x03},
    };
    for (const Bytes& command : commands)
        EXPECT_GT(link->SendCommand(command, int(command.size())), 0) << hex(command).toStdString();

    const auto requests = rig.sim->requests();
    ASSERT_EQ(requests.size(), std::size(commands));
    for (size_t i = 0; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].frame, buildRequest(ConnectionDeviceSim::DefaultAccessKey, commands[i]));
    EXPECT_EQ(requests[0].frame[2], 0x12); // the key's most significant byte first
    EXPECT_EQ(out.log.mid(0, 6), (QStringList{"> 02 4F56", "< 82 4F565201", "> 0C 000100000002 010109",
                                              "< 00", "> 0A 010101 05 012002 AABB", "< 00"}));
    // The commands take effect in the simulator: the bus write stores 0xAA at 0x20 of the first
    // device, and the second device is left at address 1.1.9.
    EXPECT_EQ(rig.sim->device(0).eeprom[0x20], 0xAA);
    EXPECT_EQ(rig.sim->device(1).address(), (std::array<quint8, 3>{1, 1, 9}));
}

TEST_F(SessionTest, DataSizeLimitsWhatIsSent) {
    // The size argument, not the vector's length, decides how much is sent: only the first byte
    // goes out.
    EXPECT_EQ(link->SendCommand({0x03, 0xEE, 0xEE}, 1), 1);
    EXPECT_EQ(rig.sim->requests().at(0).command, (Bytes{0x03}));
}

// One reply per case. A plain 0x00 is an acceptance with result 1; 0x01 and 0xFD give 0; 0xFC and
// 0xFE give 0, show their message and set StopProg. A framed reply gives the length of its data,
// and with no data it gives 0 and logs nothing. CommandError keeps its value for 0x01 and the
// empty framed reply, counts up by one for 0xFD, and is reset to 0 by every other reply.
TEST_F(SessionTest, EachReplyClassAndItsEffect) {
    const struct {
        Bytes reply;
        quint8 result;
        Bytes response;
        const char* log;
        const char* message;
        bool stops;
    } cases[] = {
        {{0x00}, 1, {0x00}, "< 00", "", false},
        {{0x01}, 0, {}, "< 01", "", false},
        {{0xFD}, 0, {}, "< FD", "", false},
        {{0xFC}, 0, {}, "< FC", "Access key is not correct.", true},
        {{0xFE}, 0, {}, "< FE", "Port is locked due to sending 10 wrong access keys.", true},
        {{0x31, 0x87}, 0, {}, "", "", false},
        {{0x31, 0x87, 0x00}, 1, {0x00}, "< 00 ", "", false},
        {{0x31, 0x87, 0x80, 0, 0, 0, 1, 0x42}, 6, {0x80, 0, 0, 0, 1, 0x42}, "< 80 00000001 42", "", false},
    };
    for (const auto& c : cases) {
        // The state is reset per case so that no earlier case's stop, counter, response or log
        // changes the next one.
        link->StopProg = false;
        link->CommandError = 3;
        link->Response.clear();
        out.log.clear();
        out.messages.clear();
        rig.sim->queueReplies({c.reply});
        const std::string name = hex(c.reply).toStdString();
        EXPECT_EQ(link->SendCommand({0x03}, 1), c.result) << name;
        EXPECT_EQ(link->Response, c.response) << name;
        EXPECT_EQ(out.log, QStringList{"> 03 "} + (*c.log ? QStringList{c.log} : QStringList{})) << name;
        EXPECT_EQ(out.messages, *c.message ? QStringList{c.message} : QStringList{}) << name;
        EXPECT_EQ(link->StopProg, c.stops) << name;
        const bool keeps = c.reply == Bytes{0x01} || c.reply == Bytes{0x31, 0x87};
        EXPECT_EQ(link->CommandError, keeps ? 3 : c.reply == Bytes{0xFD} ? 4 : 0) << name;
    }
}

// Three data bytes padded to 256 bytes in all: longer than the session takes, so it counts as no
// reply and nothing is logged after the request.
TEST_F(SessionTest, ReplyLongerThan255BytesIsNoReply) {
    Bytes tooLong{0x31, 0x87, 0x80};
    tooLong.resize(256, 0x11);
    rig.sim->queueReplies({tooLong});
    EXPECT_EQ(link->SendCommand({0x03}, 1), 0);
    EXPECT_EQ(out.log, QStringList{"> 03 "});
}

// With the rig's timings a silent device is tried five times. A stopped job still gets exactly one
// attempt, and a zero size or an empty command never opens a connection.
TEST_F(SessionTest, RetriesUntilTheTriesRunOut) {
    rig.sim->setFault(Fault::Silent);
    EXPECT_EQ(link->TrySend({0x03}), 0);
    EXPECT_EQ(rig.sim->connectionCount(), 5);

    rig.sim->clearLog();
    link->StopProg = true; // a stopped job still sends its request once
    EXPECT_EQ(link->TrySend({0x03}), 0);
    EXPECT_EQ(rig.sim->connectionCount(), 1);

    rig.sim->clearLog();
    link->StopProg = false;
    EXPECT_EQ(link->TrySend({0x03}, 0), 0); // no data: nothing is sent
    EXPECT_EQ(link->TrySend({}), 0);
    EXPECT_EQ(rig.sim->connectionCount(), 0);
}

// The 0x01 status and the empty framed reply are each retried, and the third attempt gets the
// simulator's usual acceptance, so the result is 1 after three connections, with no message shown.
TEST_F(SessionTest, AnOddStatusIsRetriedAndAReplyEndsTheTries) {
    rig.sim->queueReplies({{0x01}, {0x31, 0x87}});
    EXPECT_EQ(link->TrySend({0x03}), 1);
    EXPECT_EQ(rig.sim->connectionCount(), 3);
    EXPECT_TRUE(out.messages.isEmpty());
}

// A MaxSendTries of 0 still makes one attempt. A negative TCP time-out and a response time-out of
// 0 are raised to one millisecond, so the attempts end at once instead of waiting forever.
TEST_F(SessionTest, TriesAndTimeOutsBelowOneCountAsOne) {
    LinkTimings t = rig.timings;
    t.MaxSendTries = 0;
    link->setTimings(t);
    rig.sim->setFault(Fault::Silent);
    EXPECT_EQ(link->TrySend({0x03}), 0);
    EXPECT_EQ(rig.sim->connectionCount(), 1);

    // A time-out below one is one millisecond: one prompt attempt, no hang.
    // Under load even the connect may not finish in that time.
    t.TCPTimeOut = -5;
    t.ResponseTimeOut = 0;
    link->setTimings(t);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(link->TrySend({0x03}), 0);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_LE(rig.sim->connectionCount(), 2);

    rig.sim->setFault(Fault::None);
    link->WaitFor = {9, 9, 9, 0x80, 0x00};
    EXPECT_FALSE(link->TrySendAndRespect({0x03}, {})); // the wait ends although nothing comes
}

// Refused connections are retried but nothing is ever sent or logged, and the tries end quickly;
// once the fault is cleared the same call succeeds.
TEST_F(SessionTest, RefusedConnectionsAreRetried) {
    rig.sim->setFault(Fault::RefusedConnections);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(link->TrySend({0x03}), 0);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(out.log.isEmpty()); // nothing was sent
    rig.sim->setFault(Fault::None);
    EXPECT_EQ(link->TrySend({0x03}), 1);
}

// With the 200 ms time-out the slow first reply is missed, so it takes two connections; with a
// 1000 ms time-out the same slow reply arrives within the first attempt.
TEST_F(SessionTest, SlowRepliesWithinTheTimeOutAreTaken) {
    rig.sim->setFault(Fault::SlowReplies, 1);
    EXPECT_EQ(link->TrySend({0x03}), 1); // 500 ms against a 200 ms time-out: the first attempt has no reply
    EXPECT_EQ(rig.sim->connectionCount(), 2);

    LinkTimings t = rig.timings;
    t.TCPTimeOut = 1000;
    link->setTimings(t);
    rig.sim->clearLog();
    rig.sim->setFault(Fault::SlowReplies, 1);
    EXPECT_EQ(link->TrySend({0x03}), 1);
    EXPECT_EQ(rig.sim->connectionCount(), 1);
}

// Trickled bytes always come within the reply gap, however late a busy
// machine fires the simulator's timer.
LinkTimings trickleTimings(int timeOut) {
    LinkTimings t = LinkRig::shortTimings();
    t.TCPTimeOut = timeOut;
    t.ReplyGap = 250;
    return t;
}

// A device that trickles its reply one byte every 15 ms, each within the
// reply gap: the attempt still ends at its time-out, without a reply, and the
// next attempt is taken as usual.
TEST_F(SessionTest, ATrickledReplyEndsTheAttemptAtItsTimeOut) {
    // 200 bytes at 15 ms each would take three seconds; the 400 ms time-out ends the attempt well
    // under 1.5 s with result 0. The fault applies to one reply only, so the next TrySend is
    // answered normally.
    link->setTimings(trickleTimings(400));
    Bytes reply{FrameTag0, FrameTag1};
    reply.resize(200, 0x55); // three seconds of trickle
    rig.sim->queueReplies({reply});
    rig.sim->setFault(Fault::TrickledReplies, 1);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(link->SendCommand({0x03}, 1), 0);
    EXPECT_LT(clock.elapsed(), 1500); // the trickle alone takes 3 s
    EXPECT_EQ(link->TrySend({0x03}), 1);
}

// A short reply trickled within the time-out is a reply.
TEST_F(SessionTest, AReplyTrickledWithinTheTimeOutIsTaken) {
    // Two data bytes trickled well within 2000 ms are read in full: the result is their count, 2.
    link->setTimings(trickleTimings(2000));
    rig.sim->queueReplies({framedOf({0x12, 0x34})});
    rig.sim->setFault(Fault::TrickledReplies, 1);
    EXPECT_EQ(link->SendCommand({0x03}, 1), 2);
    EXPECT_EQ(link->Response, (Bytes{0x12, 0x34}));
}

// Twenty tries leave room for nine command errors and the acceptance after them; the acceptance
// resets the counter to 0, and nothing is shown or stopped.
TEST_F(SessionTest, NineCommandErrorsThenAcceptedShowNothing) {
    LinkTimings t = rig.timings;
    t.MaxSendTries = 20;
    link->setTimings(t);
    rig.sim->setFault(Fault::CommandErrors, 9);
    EXPECT_EQ(link->TrySend({0x03}), 1);
    EXPECT_EQ(link->CommandError, 0);
    EXPECT_TRUE(out.messages.isEmpty());
    EXPECT_FALSE(link->StopProg);
}

// The tenth error shows one message and sets StopProg, ending the tries at ten connections. The
// next call, stopped, makes one attempt and raises the counter to 11 without a second message.
TEST_F(SessionTest, TenCommandErrorsStopTheJobWithOneMessage) {
    LinkTimings t = rig.timings;
    t.MaxSendTries = 20;
    link->setTimings(t);
    rig.sim->setFault(Fault::CommandErrors);
    EXPECT_EQ(link->TrySend({0x03}), 0);
    EXPECT_EQ(rig.sim->connectionCount(), 10);
    EXPECT_EQ(out.messages, QStringList{"Command error."});
    EXPECT_TRUE(link->StopProg);
    link->TrySend({0x03}); // later errors count on without a message
    EXPECT_EQ(link->CommandError, 11);
    EXPECT_EQ(out.messages.size(), 1);
}

// Each wrong key is refused on its single attempt and shown once. After ten of them even the right
// key is answered with the locked-port reply, which also stops the job.
TEST_F(SessionTest, WrongKeyStopsAndTenLockThePort) {
    link->setAccessKey(0x0BADC0DE);
    for (int i = 0; i < 10; ++i) {
        link->StopProg = false;
        EXPECT_EQ(link->TrySend({0x03}), 0);
    }
    EXPECT_EQ(rig.sim->connectionCount(), 10); // one attempt each: the key reply stops
    EXPECT_EQ(out.messages.count("Access key is not correct."), 10);
    link->StopProg = false;
    link->setAccessKey(ConnectionDeviceSim::DefaultAccessKey);
    EXPECT_EQ(link->TrySend({0x03}), 0);
    EXPECT_EQ(out.messages.last(), "Port is locked due to sending 10 wrong access keys.");
    EXPECT_TRUE(link->StopProg);
}

// Each fault is armed for one reply, so both messages appear once, in order; StopProg is cleared
// between them because the first reply sets it.
TEST_F(SessionTest, NamedKeyFaultsOfTheSimulator) {
    rig.sim->setFault(Fault::WrongKey, 1);
    EXPECT_EQ(link->TrySend({0x03}), 0);
    rig.sim->setFault(Fault::PortLocked, 1);
    link->StopProg = false;
    EXPECT_EQ(link->TrySend({0x03}), 0);
    EXPECT_EQ(out.messages, (QStringList{"Access key is not correct.",
                                         "Port is locked due to sending 10 wrong access keys."}));
}

// Two requests in all: the identify handshake, then registration as a full listener. The hub
// listens on the local address the session used to reach the device.
TEST_F(SessionTest, EstablishConnectionRegistersAndStartsTheListener) {
    ASSERT_TRUE(link->EstablishConnection()) << out.log.join('|').toStdString();
    EXPECT_GT(link->ListenerID, 0);
    EXPECT_TRUE(rig.hub->isListening());
    EXPECT_EQ(rig.hub->boundAddress(), rig.local); // the local address of the connection to the device
    EXPECT_EQ(rig.sim->listeners(), std::vector<quint8>{link->ListenerID});
    const auto requests = rig.sim->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].command, (Bytes{0x28, 0x00}));
}

// Each case uses a new session and stops its listener afterwards, so the hub starts each case
// idle. A foreign handshake answer or a refused grant leaves no listener number; a grant of
// listener 5 followed by an unexpected reply keeps number 5 and a running hub, yet
// EstablishConnection still fails.
TEST_F(SessionTest, EstablishConnectionFailures) {
    const Bytes answer(LinkHandshake::IdentifyAnswer.begin(), LinkHandshake::IdentifyAnswer.end());
    const struct {
        std::vector<Bytes> replies;
        quint8 listenerId;
        bool listening;
    } cases[] = {
        {{{0x31, 0x87, 0x82, 0x00, 0x00, 0x00, 0x00}}, 0, false},      // another device answers the handshake
        {{framedOf(answer), {0x31, 0x87, 0xA8, 0x00}}, 0, false},      // registration refused
        {{framedOf(answer), {0x31, 0x87, 0xA8, 0x05, 0x07}}, 5, true}, // granted, but not the expected reply
    };
    for (const auto& c : cases) {
        auto session = rig.session();
        rig.sim->queueReplies(c.replies);
        EXPECT_FALSE(session->EstablishConnection());
        EXPECT_EQ(session->ListenerID, c.listenerId);
        EXPECT_EQ(rig.hub->isListening(), c.listening);
        session->stopListener();
    }
}

// A grant is taken from any framed reply, not only from registration: the result counts the two
// data bytes, and listener 7 is started on the local address.
TEST_F(SessionTest, AGrantInAnyFramedReplyStartsTheListener) {
    rig.sim->queueReplies({{0x31, 0x87, 0xA8, 0x07}});
    EXPECT_EQ(link->TrySend({0x03}), 2);
    EXPECT_EQ(link->ListenerID, 7);
    EXPECT_TRUE(link->ListenerRunning);
    EXPECT_EQ(rig.hub->boundAddress(), rig.local);
}

// A second hub already holds the local address, so the session's listener cannot start: the device
// has granted a number, but EstablishConnection fails with ListenerRunning false.
TEST_F(SessionTest, EstablishConnectionFailsWhenTheListenerCannotStart) {
    ListenerHub blocker(rig.timings);
    auto squatter = std::make_shared<ListenerMailbox>(ListenerMinLength, 4);
    ASSERT_TRUE(blocker.activate(squatter, rig.local, rig.other));
    EXPECT_FALSE(link->EstablishConnection());
    EXPECT_GT(link->ListenerID, 0);
    EXPECT_FALSE(link->ListenerRunning);
    blocker.deactivate(squatter);
}

// The awaited answer is matched against WaitFor, which is emptied on a match, and the log shows
// the request, the acceptance and the bus answer.
TEST_F(SessionTest, AwaitedBusAnswerIsMatchedAndLogged) {
    ASSERT_TRUE(link->EstablishConnection());
    SimBusDevice device = rig.sim->device(0);
    device.eeprom[0x20] = 0xAA;
    device.eeprom[0x21] = 0xBB;
    rig.sim->setDevice(0, device);
    out.log.clear();
    EXPECT_TRUE(link->TrySendAndRespect(readRequest(1, 0x20, 2), {}));
    EXPECT_TRUE(link->WaitFor.empty());
    EXPECT_EQ(out.log, (QStringList{"> 0A 010101 03 002002", "< 00", "< 010101 802002 AABB"}));
}

TEST_F(SessionTest, UnmatchedAnswerEndsAtResponseTimeOut) {
    ASSERT_TRUE(link->EstablishConnection());
    const Bytes request = readRequest(1, 0x20, 2);
    // The answer now differs only in its command byte, so nothing matches. The call waits the full
    // response time-out, with 20 ms of slack for timer accuracy, and returns false with WaitFor
    // left as it was.
    link->WaitFor[3] = ReadAnswer16; // the right length, another command
    const Bytes waited = link->WaitFor;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link->TrySendAndRespect(request, {}));
    EXPECT_GE(clock.elapsed(), rig.timings.ResponseTimeOut - 20);
    EXPECT_EQ(link->WaitFor, waited);
}

// Each fault is armed once: a lost read-back and a corrupt one each fail the read, and the third,
// unfaulted read succeeds.
TEST_F(SessionTest, ReadBackFaults) {
    ASSERT_TRUE(link->EstablishConnection());
    rig.sim->setFault(Fault::LostReadBack, 1);
    EXPECT_FALSE(link->TrySendAndRespect(readRequest(1, 0x10, 4), {}));
    rig.sim->setFault(Fault::CorruptReadBack, 1);
    EXPECT_FALSE(link->TrySendAndRespect(readRequest(1, 0x10, 4), {}));
    EXPECT_TRUE(link->TrySendAndRespect(readRequest(1, 0x10, 4), {}));
}

// A four-byte message is dropped, and a five-byte one is only logged, by its last two bytes;
// neither can match WaitFor, which stays as set. The wait and the delay give the listener time to
// handle both before the log is read.
TEST_F(SessionTest, ShortListenerMessagesAreDroppedAndFiveBytesOnlyLogged) {
    ASSERT_TRUE(link->EstablishConnection());
    out.log.clear();
    link->WaitFor = {1, 2};
    rig.sim->injectBusMessage({0, 0, 0, 1});
    rig.sim->injectBusMessage({0, 0, 0, 1, 2});
    ASSERT_TRUE(rig.sim->waitForForwarded(2, 2000));
    link->Delay(100);
    EXPECT_EQ(out.log, QStringList{"< 0102"});
    EXPECT_EQ(link->WaitFor, (Bytes{1, 2}));
}

// With relay capture on, EERead is reset to 256 before each read: the pointer value 0x37 is
// captured, while a pointer of 0 leaves EERead at 256.
TEST_F(SessionTest, RelayToolCapturesThePointerValue) {
    link->setRelayCapture(true);
    ASSERT_TRUE(link->EstablishConnection());
    for (const quint8 value : {quint8(0x37), quint8(0x00)}) {
        SimBusDevice board = rig.sim->device(1);
        board.eeprom[0xFC] = value;
        rig.sim->setDevice(1, board);
        const auto a = LinkRig::address(2);
        link->WaitFor = {a[0], a[1], a[2], ReadAnswer, 0xFC, 0x01, 0x00};
        link->EERead = 256;
        EXPECT_TRUE(link->TrySendAndRespect(busCommand(a, 0x00, {0xFC, 0x01}), {}));
        EXPECT_EQ(link->EERead, value == 0 ? 256 : value);
    }
}

// Runs once for each style of alive answer, each on its own rig: both styles count as alive, the
// check carries the listener number, and a number the device no longer knows, after unregistering,
// is not alive.
TEST_F(SessionTest, AliveCheckAcceptsBothAnswers) {
    for (const auto style :
         {ConnectionDeviceSim::AliveAnswer::Short, ConnectionDeviceSim::AliveAnswer::Long}) {
        ConnectionDeviceSim::Config config = LinkRig::defaultConfig();
        config.alive = style;
        LinkRig other(config);
        ASSERT_TRUE(other.sim);
        auto session = other.session();
        ASSERT_TRUE(session->EstablishConnection());
        EXPECT_TRUE(session->CheckListenerAlive());
        EXPECT_EQ(other.sim->requests().back().command, (Bytes{0x2C, session->ListenerID}));
        const quint8 id = session->ListenerID;
        session->UnregisterListener();
        session->ListenerID = id; // a number the device no longer knows
        EXPECT_FALSE(session->CheckListenerAlive());
    }
}

// ListenerRegistration withdraws the registration when the job leaves its scope. When the job
// throws, the listener is unregistered and the hub stops. When registration got number 5 but an
// unexpected reply, EstablishConnection fails and returns early, yet number 5 is still
// unregistered and ListenerID goes back to 0.
TEST_F(SessionTest, RegistrationIsWithdrawnOnEveryWayOut) {
    const auto job = [&](bool fail) {
        ListenerRegistration registration(*link);
        if (!link->EstablishConnection())
            return;
        if (fail)
            throw std::runtime_error("job failed");
    };
    EXPECT_THROW(job(true), std::runtime_error);
    EXPECT_TRUE(rig.sim->listeners().empty());
    EXPECT_FALSE(rig.hub->isListening());
    EXPECT_EQ(rig.sim->requests().back().command[0], Unregister);

    // A registration answered with an unexpected reply still holds a number: it is withdrawn too.
    const Bytes answer(LinkHandshake::IdentifyAnswer.begin(), LinkHandshake::IdentifyAnswer.end());
    rig.sim->queueReplies({framedOf(answer), {0x31, 0x87, 0xA8, 0x05, 0x07}});
    job(false);
    EXPECT_EQ(rig.sim->requests().back().command, (Bytes{0x2A, 0x05}));
    EXPECT_EQ(link->ListenerID, 0);
}

// The silent device answers no request, and the stopped job sends its unregistration once:
// identify, registration and unregistration make three connections. The hub stops even though the
// request failed.
TEST_F(SessionTest, UnregisteringStopsTheListenerEvenWhenTheRequestFails) {
    ASSERT_TRUE(link->EstablishConnection());
    rig.sim->setFault(Fault::Silent);
    link->StopProg = true; // the unregistration of a stopped job goes out once
    link->UnregisterListener();
    EXPECT_FALSE(rig.hub->isListening());
    EXPECT_EQ(rig.sim->connectionCount(), 3);
}

// A connection from another local address sends the awaited answer, with three zero bytes in
// front, to the hub's port. The session logs nothing, WaitFor keeps its seven bytes, and the real
// answer is still matched afterwards.
TEST_F(SessionTest, HostileLocalConnectionChangesNothing) {
    ASSERT_TRUE(link->EstablishConnection());
    const Bytes request = readRequest(1, 0x20, 1);
    Bytes forged{0, 0, 0};
    forged.insert(forged.end(), link->WaitFor.begin(), link->WaitFor.end());
    QTcpSocket hostile;
    ASSERT_TRUE(hostile.bind(rig.other));
    hostile.connectToHost(rig.local, rig.hub->port());
    ASSERT_TRUE(hostile.waitForConnected(1000));
    hostile.write(reinterpret_cast<const char*>(forged.data()), qint64(forged.size()));
    hostile.waitForDisconnected(1000);
    out.log.clear();
    link->Delay(100);
    EXPECT_TRUE(out.log.isEmpty());
    EXPECT_EQ(link->WaitFor.size(), 7u);
    EXPECT_TRUE(link->TrySendAndRespect(request, {})); // the real answer still gets through
}

TEST_F(SessionTest, DirectMemoryOfTheConnectionDevice) {
    // Writes three bytes at address 6 of the connection device's own memory; the reads then
    // compare the whole reply against the expected one.
    EXPECT_EQ(link->TrySend({0x01, 0x00, 0x06, 0x00, 0x03, 0xAA, 0xBB, 0xCC}), 1);
    EXPECT_TRUE(
        link->TrySendAndRespect(readOwnCommand(6, 3), {0x80, 0x00, 0x06, 0x00, 0x03, 0xAA, 0xBB, 0xCC}));
    EXPECT_FALSE(
        link->TrySendAndRespect(readOwnCommand(6, 3), {0x80, 0x00, 0x06, 0x00, 0x03, 0xAA, 0xBB, 0xCD}));
    // Three connections: the write, the matching read and the differing read, each sent once.
    EXPECT_EQ(rig.sim->connectionCount(), 3); // a differing reply is not retried
}

// A system proxy (here one that does not exist) carries neither the requests
// nor the connection device's messages: the device is reached directly.
TEST_F(SessionTest, TheLinkNeverGoesThroughAProxy) {
    // The guard restores NoProxy when it leaves scope, even when an assertion below returns early
    // from the test.
    struct ProxyGuard {
        ProxyGuard() { QNetworkProxy::setApplicationProxy({QNetworkProxy::Socks5Proxy, "127.0.0.1", 1}); }
        ~ProxyGuard() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
    } proxy;
    ASSERT_TRUE(link->EstablishConnection());
    EXPECT_TRUE(link->TrySendAndRespect(readRequest(2, 0x10, 4), {}));
}

// The host is an address or a name; a host that names nothing fails at once,
// without retries, and sends nothing.
TEST(SessionHost, AnAddressOrANameReachesTheDeviceAndNothingElseIsTried) {
    ConnectionDeviceSim::Config config = LinkRig::defaultConfig();
    config.listenAddress = QHostAddress(QHostAddress::LocalHost);
    std::unique_ptr<ConnectionDeviceSim> sim;
    for (int attempt = 0; attempt < 50 && !sim; ++attempt) {
        config.port = quint16(QRandomGenerator::global()->bounded(20000, 60000));
        auto candidate = std::make_unique<ConnectionDeviceSim>(config);
        if (candidate->start())
            sim = std::move(candidate);
    }
    ASSERT_TRUE(sim) << "no free port on 127.0.0.1";
    const struct {
        QString host;
        quint8 result;
        bool socketFailed;
        int connections;
    } cases[] = {
        {QStringLiteral("127.0.0.1"), 1, false, 1},
        {QStringLiteral("localhost"), 1, false, 1},
        {QStringLiteral(" localhost "), 1, false, 1},
        {QString(), 0, true, 0},
    };
    for (const auto& c : cases) {
        LinkSession link(LinkSession::Variant::Full, nullptr, LinkRig::shortTimings());
        link.setHost(c.host, config.port);
        link.setAccessKey(ConnectionDeviceSim::DefaultAccessKey);
        // Connections are counted as a difference because the simulator is shared by all cases.
        const int before = sim->connectionCount();
        EXPECT_EQ(link.TrySend({0x03}), c.result) << c.host.toStdString();
        EXPECT_EQ(link.SocketFailed, c.socketFailed) << c.host.toStdString();
        EXPECT_EQ(sim->connectionCount() - before, c.connections) << c.host.toStdString();
    }
}

// --- the bus monitor's variant ---------------------------------------------

struct MonitorTest : ::testing::Test {
    LinkRig rig;
    std::unique_ptr<LinkSession> monitor = rig.session(LinkSession::Variant::Monitor);
    SessionOutput out{*monitor};
    QMutex mutex;
    std::vector<Bytes> shown;

    // The direct connection runs the slot on whichever thread emits arrived, so the mutex guards
    // shown against the test thread reading it.
    void SetUp() override {
        ASSERT_TRUE(rig.sim);
        QObject::connect(
            monitor->MyHandle.get(), &ListenerMailbox::arrived, monitor->MyHandle.get(),
            [this](const QByteArray& m) {
                const QMutexLocker lock(&mutex);
                shown.emplace_back(m.begin(), m.end());
            },
            Qt::DirectConnection);
    }
    size_t shownCount() {
        const QMutexLocker lock(&mutex);
        return shown.size();
    }
};

// For the monitor, a one-byte reply is data, not a status: 0xFC lands in Response and does not
// match the expected 0x00, but it stops nothing and shows or logs nothing. An empty expected reply
// never matches.
TEST_F(MonitorTest, OneByteRepliesAreDataAndNothingIsLogged) {
    rig.sim->queueReplies({{0xFC}});
    EXPECT_FALSE(monitor->TrySendAndRespect({0x03}, {0x00}));
    EXPECT_EQ(monitor->Response, (Bytes{0xFC}));
    EXPECT_FALSE(monitor->StopProg);
    EXPECT_TRUE(out.messages.isEmpty());
    EXPECT_TRUE(out.log.isEmpty());
    EXPECT_TRUE(monitor->TrySendAndRespect({0x03}, {0x00}));
    EXPECT_FALSE(monitor->TrySendAndRespect({0x03}, {})); // the monitor awaits no message
}

// Registers as a monitor rather than as a full listener. The six-byte injected message is
// forwarded but not handed to the mailbox, so three messages are forwarded and two are shown: the
// bus request and the device's answer, polled for up to one second.
TEST_F(MonitorTest, RegistersAsMonitorAndSeesTheBus) {
    ASSERT_TRUE(monitor->EstablishConnection());
    EXPECT_EQ(rig.sim->requests().back().command, (Bytes{0x28, 0x01}));
    rig.sim->injectBusMessage({0, 0, 0, 1, 1, 1}); // six bytes: not handed over to the monitor
    EXPECT_TRUE(monitor->TrySendAndRespect(busCommand(LinkRig::address(2), 0x00, {0x10, 0x01}), {0x00}));
    ASSERT_TRUE(rig.sim->waitForForwarded(3, 2000));
    QDeadlineTimer deadline(1000);
    while (shownCount() < 2 && !deadline.hasExpired())
        QThread::msleep(5);
    const QMutexLocker lock(&mutex);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (Bytes{1, 1, 2, 0, 0, 0, 0x00, 0x10, 0x01}));       // the request on the bus
    EXPECT_EQ(shown[1], (Bytes{0, 0, 0, 1, 1, 2, 0x80, 0x10, 0x01, 0xFF})); // the device's answer
}

TEST_F(MonitorTest, SilentDeviceIsTriedFiveTimes) {
    rig.sim->setFault(Fault::Silent);
    // The monitor ignores StopProg, so all five tries are made.
    monitor->StopProg = true; // the monitor has no stop: only tries, failures and replies end it
    EXPECT_EQ(monitor->TrySend({0x03}), 0);
    EXPECT_EQ(rig.sim->connectionCount(), 5);
}

} // namespace
