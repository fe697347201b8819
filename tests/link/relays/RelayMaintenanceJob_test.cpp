/*
 * Runs the relay maintenance job against a simulated connection device and checks both the
 * requests it sends and what it leaves in each board's memory. For each board with an accepted
 * pointer P, the job clears P - 2 and P - 1 and then moves the pointer to P - 2, verifying each
 * write by reading it back; any other board fails without a write. RelayJobRig builds the project,
 * session and log collector, and its run() starts a job, collecting the job's own messages and the
 * host it reports on connecting. The tests cover pointer ranges, a write that never verifies, a
 * stop in the middle, every way out of the job, and changes to the project while the job runs on
 * another thread.
 */
#include "link/LinkRig.h"
#include "link/RelayTestProject.h"

#include "link/frames/LinkFrames.h"
#include "link/relays/RelayMaintenanceJob.h"
#include "link/session/LinkWorker.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace relaytest;

namespace {

// A project with one subgroup and a simulated connection device on loopback
// whose bus carries the given devices; the waits of verified writes are zero.
struct RelayJobRig {
    LinkRig rig;
    Project p;
    NodeId sub = NoNode;
    std::unique_ptr<LinkSession> link;
    std::unique_ptr<SessionOutput> output;
    // Only the job's errorMessage signal fills this; the session's messages are collected
    // separately, in output.
    QStringList messages; // from the job itself
    QString connectedHost;

    // The rig is built first because it is declared first, so link and output are only created
    // here, once the simulator exists; the subgroup is the one every added device goes into.
    explicit RelayJobRig(std::vector<SimBusDevice> devices)
        : rig(configWith(std::move(devices))) {
        link = rig.session();
        output = std::make_unique<SessionOutput>(*link);
        sub = p.tree().addNode(p.tree().addNode(NoNode, "Ground floor"), "Kitchen");
    }

    static ConnectionDeviceSim::Config configWith(std::vector<SimBusDevice> devices) {
        ConnectionDeviceSim::Config config;
        config.devices = std::move(devices);
        return config;
    }

    int add(const QString& type, const QString& name, quint8 device) {
        return addDevice(p, sub, type, name, device);
    }

    // The boards come from the project as it is at this call, and the lookup reads their addresses
    // from the live project, which is what lets a later test change the project under a running
    // job.
    RelayJobOptions options() {
        RelayJobOptions o;
        o.host = rig.device.toString();
        o.accessKey = QStringLiteral("1234ABCD");
        o.timings = rig.timings;
        o.writeTimings = {0, 0, 0, 0};
        o.boards = RelayBoards::list(p, false, NoNode);
        o.lookup = RelayBoards::addressLookup(p);
        return o;
    }

    // The hook runs after the rig's own signal connections and before run(), so any extra
    // connection it makes is in place before the first signal is emitted.
    QStringList run(const RelayJobOptions& o, const std::function<void(RelayMaintenanceJob&)>& hook = {}) {
        RelayMaintenanceJob job(o);
        QObject::connect(&job, &RelayMaintenanceJob::errorMessage,
                         [this](const QString& m) { messages << m; });
        QObject::connect(&job, &RelayMaintenanceJob::connected,
                         [this](const QString& h) { connectedHost = h; });
        if (hook)
            hook(job);
        job.run(*link);
        return linesOf(job);
    }

    static QStringList linesOf(const RelayMaintenanceJob& job) {
        QStringList lines;
        for (int i = 0; i < job.tasks().size(); ++i)
            lines << job.tasks().displayText(i);
        return lines;
    }

    std::vector<Bytes> commands() const { return progtest::sentCommands(*rig.sim); }
    // True only when the final request was the unregistration of listener 1 and the simulator no
    // longer knows any listener, so the listener number was given back at the end.
    bool unregisteredLast() const {
        const std::vector<Bytes> sent = commands();
        return !sent.empty() && sent.back() == (Bytes{LinkFrames::Unregister, 0x01}) &&
               rig.sim->listeners().empty();
    }
};

const QString ConnectionDone = QStringLiteral("Establishing Connection   [DONE]");
const QString ListingDone = QStringLiteral("Listing Devices   [DONE]");

} // namespace

// Device types that differ from a board name only in case are not boards, so the job lists nothing
// to maintain and sends only its connection setup and unregistration, with no bus request to any
// device.
TEST(RelayMaintenanceJob, WithoutBoardsOnlyConnectsAndUnregisters) {
    RelayJobRig f({board(1, 0xF0), board(2, 0xF0), board(3, 0xF0)});
    ASSERT_TRUE(f.rig.sim);
    f.add("Lamp", "Lamp", 1);
    f.add("relaykitA", "Lower case", 2);
    f.add("RELAYKITA", "Upper case", 3);

    EXPECT_EQ(f.run(f.options()), QStringList({ConnectionDone, ListingDone}));
    EXPECT_EQ(f.commands(), (std::vector<Bytes>{hexBytes("024F56"), hexBytes("2800"), hexBytes("2A01")}));
    for (int d = 0; d < 3; ++d)
        EXPECT_TRUE(f.rig.sim->device(d).received.empty()) << d;
    EXPECT_TRUE(f.rig.sim->listeners().empty());
}

// Worked example of one board: P = 0xF0, so 0xEE and 0xEF are cleared and the pointer becomes
// 0xEE; each write is followed by its read-back, and the line ends with F0->EE.
TEST(RelayMaintenanceJob, BoardAtF0IsMovedToEE) {
    RelayJobRig f({board(1, 0xF0)});
    ASSERT_TRUE(f.rig.sim);
    f.add("RelayKitC", "Relays", 1);

    const QStringList lines = f.run(f.options());
    EXPECT_EQ(lines, QStringList({ConnectionDone, ListingDone, "Maintaining Relays   [DONE]   F0->EE"}));
    const std::vector<Bytes> expected{
        hexBytes("024F56"),
        hexBytes("2800"),
        hexBytes("0A0101010300FC01"), // read the pointer
        hexBytes("0A0101010401EE0100"),
        hexBytes("0A0101010300EE01"), // clear P - 2, read it back
        hexBytes("0A0101010401EF0100"),
        hexBytes("0A0101010300EF01"), // clear P - 1
        hexBytes("0A0101010401FC01EE"),
        hexBytes("0A0101010300FC01"), // move the pointer
        hexBytes("0A0101010104"),     // the board is done
        hexBytes("2A01"),
    };
    EXPECT_EQ(f.commands(), expected);
    // The simulated memory confirms the effect, not just the requests: both cleared bytes are zero
    // and the pointer holds 0xEE.
    EXPECT_EQ(memory(*f.rig.sim, 0, 0xEE, 2), (Bytes{0x00, 0x00}));
    EXPECT_EQ(memory(*f.rig.sim, 0, 0xFC, 1), (Bytes{0xEE}));
    EXPECT_EQ(f.rig.sim->device(0).finishCount, 1);
    EXPECT_TRUE(f.rig.sim->listeners().empty());
    EXPECT_EQ(f.connectedHost, f.rig.device.toString());
    EXPECT_TRUE(f.messages.isEmpty());
    // The session log shows the pointer read, the answer with 0xF0, the move to 0xEE and its
    // confirming answer.
    for (const char* line : {"> 0A 010101 03 00FC01", "< 010101 80FC01 F0", "> 0A 010101 04 01FC01 EE",
                             "< 010101 80FC01 EE", "< 00"})
        EXPECT_TRUE(f.output->log.contains(line)) << line << "\n" << f.output->log.join('\n').toStdString();
    // The tool leaves the project alone.
    EXPECT_FALSE(f.p.isModified());
    // The job must not record its writes into the project: the image stays unmodified and this
    // byte keeps its Definition state.
    EXPECT_EQ(f.p.copies().GetActiveEEByteState(0, 9), ByteState::Definition);
}

// Seven boards at bus addresses 1.1.1 to 1.1.7, one per case: pointers at or above 0xFC, below the
// lowest accepted value of 11, or from a board that never answers all fail with no write, and only
// 0x0B is maintained (0B->09).
TEST(RelayMaintenanceJob, PointersOutOfRangeFailTheBoardWithoutAWrite) {
    struct Case {
        quint8 pointer;
        bool silent;
        QString line;
    };
    const Case cases[] = {
        {0xFC, false, "Maintaining FC   [FAILED]"},
        {0xFF, false, "Maintaining FF   [FAILED]"},
        {0x0A, false, "Maintaining 0A, below the header   [FAILED]"},
        {0x01, false, "Maintaining 01, would wrap   [FAILED]"},
        {0xF0, true, "Maintaining a silent board   [FAILED]"},
        {0x0B, false, "Maintaining 0B, the lowest   [DONE]   0B->09"},
        {0x00, false, "Maintaining 00   [FAILED]"}, // last: EERead is still 256 afterwards
    };
    std::vector<SimBusDevice> devices;
    // Board i gets bus device i + 1, so the case order is also the order of the listed boards and
    // of the expected lines.
    for (size_t i = 0; i < std::size(cases); ++i) {
        devices.push_back(board(quint8(i + 1), cases[i].pointer));
        devices.back().silent = cases[i].silent;
    }
    RelayJobRig f(devices);
    ASSERT_TRUE(f.rig.sim);
    QStringList expected{ConnectionDone, ListingDone};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The node text is taken from the expected line: for "Maintaining 0B, the lowest   [DONE]
        // 0B->09" the text before the first triple space is "Maintaining 0B, the lowest", and
        // dropping "Maintaining " leaves "0B, the lowest".
        const QString name = cases[i].line.section("   ", 0, 0).mid(QStringLiteral("Maintaining ").size());
        f.add("RelayKitA", name, quint8(i + 1));
        expected << cases[i].line;
    }

    EXPECT_EQ(f.run(f.options()), expected);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const bool maintained = cases[i].pointer == 0x0B;
        // The maintained board takes exactly three writes (P - 2, P - 1, pointer); every other
        // board takes none and is never told it is done.
        EXPECT_EQ(writesTo(*f.rig.sim, int(i)), maintained ? 3 : 0) << i;
        EXPECT_EQ(f.rig.sim->device(int(i)).finishCount, maintained ? 1 : 0) << i;
        EXPECT_EQ(memory(*f.rig.sim, int(i), 0, 1), (Bytes{0x0B})) << "the header is never touched";
        EXPECT_EQ(memory(*f.rig.sim, int(i), 0xFC, 1), (Bytes{maintained ? quint8(0x09) : cases[i].pointer}));
    }
    // The last board reports pointer 0, which leaves EERead at 256, so the session ends with that
    // value.
    EXPECT_EQ(f.link->EERead, 256);
    EXPECT_TRUE(f.unregisteredLast());
}

// The first board's pointer byte is stuck, so its two clearing writes succeed but the move never
// reads back as 0xEE; after the tries run out the board fails and the job goes on to the second
// board, which is maintained as usual (0x40 -> 0x3E).
TEST(RelayMaintenanceJob, AMoveThatNeverVerifiesFailsAfterTheClearingWrites) {
    std::vector<SimBusDevice> devices{board(1, 0xF0), board(2, 0x40)};
    devices[0].stuck = {0xFC};
    RelayJobRig f(devices);
    ASSERT_TRUE(f.rig.sim);
    f.add("RelayKitD", "Stuck", 1);
    f.add("RelayKitE", "Fine", 2);

    EXPECT_EQ(f.run(f.options()), QStringList({ConnectionDone, ListingDone, "Maintaining Stuck   [FAILED]",
                                               "Maintaining Fine   [DONE]   40->3E"}));
    EXPECT_EQ(memory(*f.rig.sim, 0, 0xEE, 2), (Bytes{0x00, 0x00}));
    EXPECT_EQ(memory(*f.rig.sim, 0, 0xFC, 1), (Bytes{0xF0}));
    int moves = 0, aliveChecks = 0;
    for (const Bytes& c : f.commands()) {
        moves += c == hexBytes("0A0101010401FC01EE");
        // These are listener alive checks for listener 1, the same command a session's
        // CheckListenerAlive sends.
        aliveChecks += c == hexBytes("2C01");
    }
    EXPECT_EQ(moves, 3); // MaxWriteTries
    EXPECT_EQ(aliveChecks, 2);
    EXPECT_EQ(f.rig.sim->device(0).finishCount, 0); // its remaining steps are skipped
    EXPECT_EQ(memory(*f.rig.sim, 1, 0x3E, 2), (Bytes{0x00, 0x00}));
    EXPECT_EQ(memory(*f.rig.sim, 1, 0xFC, 1), (Bytes{0x3E}));
    EXPECT_TRUE(f.unregisteredLast());
}

// A stop requested while the first board is being maintained lets that board finish its current
// step and then ends the job: boards B2 and B3 keep their lines without a status and are never
// contacted.
TEST(RelayMaintenanceJob, StopInTheMiddleEndsAfterTheCurrentBoard) {
    struct Case {
        const char* what;
        bool stuck;
        QString firstLine;
        int moves;
    };
    const Case cases[] = {
        // Its writes all go through: the pointer moved, and the line says so.
        {"stop during the clearing writes", false, "Maintaining B1   [DONE]   F0->EE", 1},
        // The verified write ends after the attempt under way.
        {"stop during a move that never verifies", true, "Maintaining B1   [FAILED]", 1},
    };
    for (const Case& c : cases) {
        std::vector<SimBusDevice> devices{board(1, 0xF0), board(2, 0xF0), board(3, 0xF0)};
        if (c.stuck)
            devices[0].stuck = {0xFC};
        RelayJobRig f(devices);
        ASSERT_TRUE(f.rig.sim);
        for (quint8 d = 1; d <= 3; ++d)
            f.add("RelayKitA", QStringLiteral("B%1").arg(d), d);

        const QStringList lines = f.run(f.options(), [&](RelayMaintenanceJob& job) {
            QObject::connect(&job, &RelayMaintenanceJob::progressValue, [&](int step) {
                // Progress step 2 falls during the clearing writes and step 3 during the verified
                // move, so the stuck case stops inside the retries of that move.
                if (step == (c.stuck ? 3 : 2))
                    f.link->requestStop();
            });
        });
        EXPECT_EQ(lines,
                  QStringList({ConnectionDone, ListingDone, c.firstLine, "Maintaining B2", "Maintaining B3"}))
            << c.what;
        int moves = 0;
        for (const Bytes& command : f.commands())
            moves += command == hexBytes("0A0101010401FC01EE");
        // In both cases the move goes out exactly once: the clearing case still finishes its move,
        // and the stuck case ends after the attempt under way instead of trying three times.
        EXPECT_EQ(moves, c.moves) << c.what;
        EXPECT_TRUE(f.rig.sim->device(1).received.empty()) << c.what;
        EXPECT_TRUE(f.rig.sim->device(2).received.empty()) << c.what;
        EXPECT_TRUE(f.unregisteredLast()) << c.what;
    }
}

// Each case leaves the job a different way, and each checks that a granted listener number is
// given back last and that the board is never written. An exception from the address lookup leaves
// its line without a status; a wrong-key reply after connecting fails the board; a refused
// connection sends nothing; an access key that is not hex goes out as 0 and only the identify
// request is sent.
TEST(RelayMaintenanceJob, TheListenerIsGivenBackOnEveryWayOut) {
    enum class Way { Exception, KeyRejected, Refused, BadKey };
    struct Case {
        const char* what;
        Way way;
        QStringList lines;
        QString message;
        bool registered; // a listener number was granted, so it must be given back
    };
    const Case cases[] = {
        {"an exception inside the job",
         Way::Exception,
         {ConnectionDone, ListingDone, "Maintaining Relays"},
         "lost the project",
         true},
        {"a status reply that stops the job",
         Way::KeyRejected,
         {ConnectionDone, ListingDone, "Maintaining Relays   [FAILED]"},
         "Access key is not correct.",
         true},
        {"no connection device",
         Way::Refused,
         {"Establishing Connection   [FAILED]", "Listing Devices"},
         {},
         false},
        {"a key that is no hex number goes out as 0, which the device refuses",
         Way::BadKey,
         {"Establishing Connection   [FAILED]", "Listing Devices"},
         "Access key is not correct.",
         false},
    };
    for (const Case& c : cases) {
        RelayJobRig f({board(1, 0xF0)});
        ASSERT_TRUE(f.rig.sim);
        f.add("RelayKitB", "Relays", 1);
        RelayJobOptions o = f.options();
        // The lookup is only called once the job reaches the board, so the exception is raised
        // after connecting and registering.
        if (c.way == Way::Exception)
            o.lookup = [](RelayBoards::Key) -> std::optional<RelayBoards::BusAddress> {
                throw std::runtime_error("lost the project");
            };
        if (c.way == Way::Refused)
            f.rig.sim->setFault(ConnectionDeviceSim::Fault::RefusedConnections);
        if (c.way == Way::BadKey)
            o.accessKey = QStringLiteral("12G4");

        // The wrong-key fault is armed only when the job reports it is connected, so the
        // connection setup succeeds and the first board request is refused, once.
        const QStringList lines = f.run(o, [&](RelayMaintenanceJob& job) {
            if (c.way == Way::KeyRejected)
                QObject::connect(&job, &RelayMaintenanceJob::connected,
                                 [&] { f.rig.sim->setFault(ConnectionDeviceSim::Fault::WrongKey, 1); });
        });
        EXPECT_EQ(lines, c.lines) << c.what;
        // The job's and the session's messages are joined, so each case must produce exactly its
        // one expected message, or none, from either source.
        const QStringList messages = f.messages + f.output->messages;
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
        const auto requests = f.rig.sim->requests();
        if (c.registered)
            EXPECT_TRUE(f.unregisteredLast()) << c.what;
        else if (c.way == Way::BadKey)
            EXPECT_TRUE(requests.size() == 1 && requests[0].key == 0 &&
                        requests[0].command == LinkFrames::identifyCommand())
                << c.what;
        else
            EXPECT_TRUE(requests.empty()) << c.what;
        EXPECT_EQ(writesTo(*f.rig.sim, 0), 0) << c.what;
    }
}

// The project change runs on the test thread through a blocking queued connection, so the job
// thread waits until it is done before maintaining the first board. After the change, the second
// board's key finds nothing and that board fails; the third board is found by key at its new index
// and is reached at its new address 1.1.9, the fourth simulated device, where 0x80 becomes 0x7E.
TEST(RelayMaintenanceJob, BoardsAreFoundByKeyWhileTheProjectChanges) {
    // The job runs on its own thread; the project is changed on this one
    // while the first board is being maintained.
    RelayJobRig f({board(1, 0xF0), board(2, 0xF0), board(3, 0xF0), board(9, 0x80)});
    ASSERT_TRUE(f.rig.sim);
    const int lamp = f.add("Lamp", "Lamp", 4);
    f.add("RelayKitA", "First", 1);
    const int second = f.add("RelayKitA", "Second", 2);
    const int third = f.add("RelayKitA", "Third", 3);
    const RelayJobOptions o = f.options();
    const NodeId thirdNode = f.p.device(third).TreeNode;

    LinkWorker worker(LinkSession::Variant::Full, f.rig.hub.get(), f.rig.timings);
    worker.session().setLocalAddress(f.rig.local);
    RelayMaintenanceJob job(o);
    QObject::connect(
        &job, &RelayMaintenanceJob::currentTaskChanged, &f.p,
        [&](int line) {
            if (line != 2) // the first board's turn
                return;
            f.p.removeDevice(second);
            f.p.removeDevice(lamp); // the third board moves up two places
            // The third board's index is looked up again from its tree node, because the removals
            // have shifted it.
            f.p.device(f.p.indexOfDeviceNode(thirdNode)).EEPROM[ImageHeader::Device] = 9;
        },
        Qt::BlockingQueuedConnection);
    ASSERT_TRUE(worker.start([&job](LinkSession& link) { job.run(link); }));
    ASSERT_TRUE(worker.wait(20000));

    EXPECT_EQ(RelayJobRig::linesOf(job),
              QStringList({ConnectionDone, ListingDone, "Maintaining First   [DONE]   F0->EE",
                           "Maintaining Second   [FAILED]", "Maintaining Third   [DONE]   80->7E"}));
    // Neither bus address 1.1.2 nor the third board's old address 1.1.3 sees any request.
    EXPECT_TRUE(f.rig.sim->device(1).received.empty()); // the deleted board is not contacted
    EXPECT_TRUE(f.rig.sim->device(2).received.empty()); // nor the third board's old address
    EXPECT_EQ(memory(*f.rig.sim, 3, 0xFC, 1), (Bytes{0x7E}));
    EXPECT_TRUE(f.rig.sim->listeners().empty());
}
