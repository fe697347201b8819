/*
 * Runs ProgrammingJob against a simulated connection device on loopback and checks the exact
 * requests sent, the simulator's memory afterwards and the byte states recorded in the project.
 * NetJob owns the rig, a session over it and a SessionOutput that logs that session. Its options
 * build settings with zero write waits and one node text per project device, and its run wires the
 * job's signals, lets a hook add connections, runs the job and returns every task line. Faults set
 * on the simulator before run drive the failure paths, and several cases check that no listener is
 * left registered.
 */
#include "link/LinkRig.h"
#include "link/ProgTestProject.h"

#include "editor/TreeTestSupport.h"
#include "link/frames/LinkFrames.h"
#include "link/frames/WritePacket.h"
#include "link/monitor/MonitorTestWait.h"
#include "link/programming/ProgrammerChoices.h"
#include "link/programming/ProgrammingJob.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace progtest;

namespace {

// Two IDs differing only in the last byte, for cases with two bus devices.
const DeviceId IdA{1, 2, 3, 4, 5, 6};
const DeviceId IdB{1, 2, 3, 4, 5, 7};

// A project and a simulated connection device on loopback, the job's waits
// between writes and read-backs set to zero.
struct NetJob {
    LinkRig rig;
    Project p;
    std::unique_ptr<LinkSession> link;
    std::unique_ptr<SessionOutput> output;
    QStringList messages; // from the job itself
    QString connectedHost;

    explicit NetJob(ConnectionDeviceSim::Config config, LinkTimings timings = LinkRig::shortTimings())
        : rig(std::move(config), timings) {
        link = rig.session();
        output = std::make_unique<SessionOutput>(*link);
    }

    // The host, key and timings come from the rig, and the node texts D0, D1 and so on follow the
    // project's device count, so every device must be added before options is called.
    ProgrammingOptions options(int programmer = ProgrammerChoices::External) const {
        ProgrammingOptions o;
        o.programmer = programmer;
        o.host = rig.device.toString();
        o.accessKey = QStringLiteral("1234ABCD");
        o.timings = rig.timings;
        o.writeTimings = {0, 0, 0, 0};
        for (int d = 0; d < p.deviceCount(); ++d)
            o.nodeTexts << QStringLiteral("D%1").arg(d);
        return o;
    }

    // A fresh job is made per call, and its errorMessage and connected signals are captured before
    // the hook adds its own connections. Task lines are read after run returns, so each shows its
    // final mark.
    QStringList run(const ProgrammingOptions& o, const std::function<void(ProgrammingJob&)>& hook = {}) {
        ProgrammingJob job(p, o);
        QObject::connect(&job, &ProgrammingJob::errorMessage, [this](const QString& m) { messages << m; });
        QObject::connect(&job, &ProgrammingJob::connected, [this](const QString& h) { connectedHost = h; });
        if (hook)
            hook(job);
        job.run(*link);
        QStringList lines;
        for (int i = 0; i < job.tasks().size(); ++i)
            lines << job.tasks().displayText(i);
        return lines;
    }

    // Every request the simulator received, in the order it arrived.
    std::vector<Bytes> commands() const { return sentCommands(*rig.sim); }
};

ConnectionDeviceSim::Config busDevices(std::vector<SimBusDevice> devices) {
    ConnectionDeviceSim::Config config;
    config.devices = std::move(devices);
    return config;
}

// Both bounds are inclusive: setStates(p, 0, 6, 8, s) sets three bytes.
void setStates(Project& p, int device, int first, int last, quint8 state) {
    for (int a = first; a <= last; ++a)
        p.setActiveByteState(device, a, state);
}

} // namespace

// With MaxWrEEBytesAtOnce=2, the three new bytes 9 to 11 cannot go in one request, so the write is
// split; the list pins each request in order, the simulator's memory must hold the three values,
// and bytes 9 to 11 end as 0x83 while 6 to 8 keep 0x85.
TEST(ProgrammingJob, ExactRequestsForOneBusDevice) {
    NetJob f(busDevices({SimBusDevice(IdA, {1, 1, 1})}));
    ASSERT_TRUE(f.rig.sim);
    addDefinition(f.p, "Lamp", 12, "Protocols=tvnw1\nMaxWrEEBytesAtOnce=2");
    addDevice(f.p, "Lamp", 12, {1, 1, 1});
    f.p.device(0).tvnwBufferSize = 8;
    setStates(f.p, 0, 6, 8, 0x85);

    const QStringList tasks = f.run(f.options());
    EXPECT_EQ(tasks, QStringList({"Establishing Connection   [DONE]", "Preparing Data   [DONE]",
                                  "Listing Devices   [DONE]", "Programming D0   [DONE]"}));
    const std::vector<Bytes> expected{
        hexBytes("024F56"),
        hexBytes("2800"),
        hexBytes("0A01010105010902191A"), // two bytes: MaxWrEEBytesAtOnce
        hexBytes("0A0101010300 0902"),
        hexBytes("0A0101010401 0B011B"),
        hexBytes("0A0101010300 0B01"),
        hexBytes("0A0101010104"), // the device is done
        hexBytes("2A01"),
    };
    EXPECT_EQ(f.commands(), expected);
    const Bytes memory = f.rig.sim->device(0).eeprom;
    EXPECT_EQ(Bytes(memory.begin() + 9, memory.begin() + 12), hexBytes("191A1B"));
    EXPECT_EQ(f.p.copies().active().Devices[0].ByteStates.toBytes(),
              (Bytes{4, 4, 4, 4, 4, 4, 0x85, 0x85, 0x85, 0x83, 0x83, 0x83}));
    EXPECT_TRUE(f.p.isModified());
    EXPECT_EQ(f.connectedHost, f.rig.device.toString());
    // No listener may stay registered once the job ends.
    EXPECT_TRUE(f.rig.sim->listeners().empty());
    // The session output logs a sent request after "> ", with its fields split by spaces.
    EXPECT_TRUE(f.output->log.contains("> 0A 010101 05 010902 191A"))
        << f.output->log.join('\n').toStdString();
}

// The address is set by ID and then read back in pieces the buffer size allows, so the number of
// read requests shrinks as the buffer grows: six for 4, two for 8, one for 10.
TEST(ProgrammingJob, AddressIsSetByIdAndReadBackAsTheBufferAllows) {
    struct Case {
        int buffer;
        std::vector<Bytes> reads;
    };
    const Case cases[] = {
        {4,
         {hexBytes("0A01010103000001"), hexBytes("0A01010103000101"), hexBytes("0A01010103000201"),
          hexBytes("0A01010103000301"), hexBytes("0A01010103000401"), hexBytes("0A01010103000501")}},
        {8, {hexBytes("0A01010103000003"), hexBytes("0A01010103000303")}},
        {10, {hexBytes("0A01010103000006")}},
    };
    for (const Case& c : cases) {
        // The simulated device starts at 1.1.9 while the project wants 1.1.1, so the job has to
        // move it; afterwards the simulator reports 1.1.1.
        NetJob f(busDevices({SimBusDevice(IdA, {1, 1, 9})}));
        ASSERT_TRUE(f.rig.sim);
        addDefinition(f.p, "Lamp", 12, "Protocols=tvnw1\n[Commands]\nCount=1\nCmd0Valu=1");
        addDevice(f.p, "Lamp", 12, {1, 1, 1});
        f.p.device(0).tvnwBufferSize = quint8(c.buffer);
        setStates(f.p, 0, 9, 11, 0x83); // only the address is new

        const QStringList tasks = f.run(f.options());
        EXPECT_EQ(tasks.value(3), "Programming D0   [DONE]") << c.buffer;
        std::vector<Bytes> expected{hexBytes("024F56"), hexBytes("2800"), hexBytes("0C010203040506010101")};
        expected.insert(expected.end(), c.reads.begin(), c.reads.end());
        expected.push_back(hexBytes("0A0101010104")); // after the new address
        expected.push_back(hexBytes("0A0101010104")); // the device is done
        expected.push_back(hexBytes("2A01"));
        EXPECT_EQ(f.commands(), expected) << c.buffer;
        EXPECT_EQ(f.rig.sim->device(0).address(), (std::array<quint8, 3>{1, 1, 1}));
        for (int a = 6; a <= 8; ++a)
            EXPECT_EQ(state(f.p, 0, a), 0x85);
    }
}

// MaxWriteTries is 2, and the LostReadBack fault costs device 0 both of its tries. That device is
// marked FAILED and keeps Definition at byte 9, yet it is still ended, and device 1 is then
// programmed and done.
TEST(ProgrammingJob, FailedReadBackFailsThatDeviceOnlyAndStillEndsIt) {
    LinkTimings timings = LinkRig::shortTimings();
    timings.MaxWriteTries = 2;
    NetJob f(busDevices({SimBusDevice(IdA, {1, 1, 1}), SimBusDevice(IdB, {1, 1, 2})}), timings);
    ASSERT_TRUE(f.rig.sim);
    addDefinition(f.p, "Lamp", 10, "Protocols=tvnw1");
    addDevice(f.p, "Lamp", 10, {1, 1, 1}, ByteState::Definition, IdA);
    addDevice(f.p, "Lamp", 10, {1, 1, 2}, ByteState::Definition, IdB);
    for (int d = 0; d < 2; ++d) {
        f.p.device(d).tvnwBufferSize = 8;
        setStates(f.p, d, 6, 8, 0x85);
    }
    f.rig.sim->setFault(ConnectionDeviceSim::Fault::LostReadBack, 2);

    const QStringList tasks = f.run(f.options());
    EXPECT_EQ(tasks.mid(3), QStringList({"Programming D0   [FAILED]", "Programming D1   [DONE]"}));
    const std::vector<Bytes> expected{
        hexBytes("024F56"),
        hexBytes("2800"),
        hexBytes("0A010101040109 0119"),
        hexBytes("0A01010103000901"), // no answer
        hexBytes("2C01"),             // still registered: write again
        hexBytes("0A010101040109 0119"),
        hexBytes("0A01010103000901"), // no answer
        hexBytes("0A0101010104"),     // that device is ended all the same
        hexBytes("0A010102040109 0119"),
        hexBytes("0A01010203000901"),
        hexBytes("0A0101020104"),
        hexBytes("2A01"),
    };
    EXPECT_EQ(f.commands(), expected);
    EXPECT_EQ(state(f.p, 0, 9), ByteState::Definition); // written again next time
    EXPECT_EQ(state(f.p, 1, 9), 0x83);
}

// A rejected key fails the first task, leaves the other two unmarked and adds no device line; only
// the first request goes out and the project stays unmodified.
TEST(ProgrammingJob, RejectedKeyStopsAtTheConnection) {
    NetJob f(busDevices({SimBusDevice(IdA, {1, 1, 1})}));
    ASSERT_TRUE(f.rig.sim);
    addDefinition(f.p, "Lamp", 10, "Protocols=tvnw1");
    addDevice(f.p, "Lamp", 10, {1, 1, 1});
    f.rig.sim->setFault(ConnectionDeviceSim::Fault::WrongKey);

    const QStringList tasks = f.run(f.options());
    EXPECT_EQ(tasks,
              QStringList({"Establishing Connection   [FAILED]", "Preparing Data", "Listing Devices"}));
    EXPECT_EQ(f.output->messages, QStringList({"Access key is not correct."}));
    EXPECT_EQ(f.commands(), (std::vector<Bytes>{hexBytes("024F56")}));
    EXPECT_EQ(state(f.p, 0, 9), ByteState::Definition);
    EXPECT_FALSE(f.p.isModified());
}

// "Establishing Connection" that fails: the log holds the requests that went
// out and the replies that came, nothing more (a refused connect sends
// nothing, a silent device answers nothing).
TEST(ProgrammingJob, AFailedConnectionLogsOnlyWhatWentOverTheLink) {
    const QString identify = QStringLiteral("> 02 4F56");
    const struct {
        const char* what;
        ConnectionDeviceSim::Fault fault;
        QStringList log;
        QStringList messages;
    } cases[] = {
        {"refused", ConnectionDeviceSim::Fault::RefusedConnections, {}, {}},
        {"no answer",
         ConnectionDeviceSim::Fault::Silent,
         QStringList(LinkRig::shortTimings().MaxSendTries, identify),
         {}},
        {"wrong key",
         ConnectionDeviceSim::Fault::WrongKey,
         {identify, "< FC"},
         {"Access key is not correct."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NetJob f(busDevices({SimBusDevice(IdA, {1, 1, 1})}));
        ASSERT_TRUE(f.rig.sim);
        addDefinition(f.p, "Lamp", 10, "Protocols=tvnw1");
        addDevice(f.p, "Lamp", 10, {1, 1, 1});
        f.rig.sim->setFault(c.fault);
        QStringList jobLines;
        // jobLines gathers the job's own log lines, which must stay empty: only the session output
        // records the link.
        const QStringList tasks = f.run(f.options(), [&](ProgrammingJob& job) {
            QObject::connect(&job, &ProgrammingJob::logLine, [&](const QString& l) { jobLines << l; });
        });
        EXPECT_EQ(tasks.value(0), "Establishing Connection   [FAILED]");
        EXPECT_EQ(f.output->log, c.log);
        EXPECT_TRUE(jobLines.isEmpty()) << jobLines.join('|').toStdString();
        EXPECT_EQ(f.output->messages, c.messages);
    }
}

// A compile callback that returns a non-empty text fails Preparing Data, with that text as the
// job's error message.
TEST(ProgrammingJob, FailedCompileFailsPreparingDataAndWritesNothing) {
    NetJob f(busDevices({SimBusDevice(IdA, {1, 1, 1})}));
    ASSERT_TRUE(f.rig.sim);
    addDefinition(f.p, "Lamp", 12, "Protocols=tvnw1");
    addDevice(f.p, "Lamp", 12, {1, 1, 1});
    const Bytes memory = f.rig.sim->device(0).eeprom;
    ProgrammingOptions o = f.options();
    o.compileEvents = [] {
        return QStringLiteral("malformed line");
    };

    EXPECT_EQ(f.run(o), QStringList({"Establishing Connection   [DONE]", "Preparing Data   [FAILED]",
                                     "Listing Devices"}));
    EXPECT_EQ(f.messages, QStringList{"malformed line"});
    // The handshake and the listener's registration and release: no write.
    EXPECT_EQ(f.commands(), (std::vector<Bytes>{hexBytes("024F56"), hexBytes("2800"), hexBytes("2A01")}));
    EXPECT_EQ(f.rig.sim->device(0).eeprom, memory);
    EXPECT_TRUE(f.rig.sim->listeners().empty());
    EXPECT_FALSE(f.p.isModified());
}

// The simulator's own memory carries either the project device's ID or another one, and the job
// runs with programmer value 0 against a tvnt1 device. A mismatch fails the connection after the
// listener was granted, so its release must still follow.
TEST(ProgrammingJob, DeviceProgrammerWritesItsOwnMemoryDirectly) {
    for (const bool matching : {true, false}) {
        ConnectionDeviceSim::Config config = busDevices({});
        const DeviceId own = matching ? IdA : IdB;
        // The ID is copied to the start of the simulator's own memory, where the job compares it
        // with the selected device.
        std::copy(own.begin(), own.end(), config.ownMemory.begin());
        NetJob f(config);
        ASSERT_TRUE(f.rig.sim);
        addDefinition(f.p, "Prog", 12, "Protocols=tvnt1\nCanSetAddress=yes\ntvnwBufferSize=8");
        addDevice(f.p, "Prog", 12, {1, 1, 1});
        f.p.device(0).tvnwBufferSize = 8;
        setStates(f.p, 0, 6, 8, 0x85);

        const QStringList tasks = f.run(f.options(0));
        if (!matching) {
            EXPECT_EQ(tasks.value(0), "Establishing Connection   [FAILED]");
            EXPECT_EQ(f.messages,
                      QStringList({"Selected programmer deivce id does not match the connected device."}));
            // The listener number granted before the check is given back.
            EXPECT_EQ(f.commands(), (std::vector<Bytes>{hexBytes("024F56"), hexBytes("2800"),
                                                        hexBytes("0000000006"), hexBytes("2A01")}));
            continue;
        }
        EXPECT_EQ(tasks.value(3), "Programming D0   [DONE]");
        const std::vector<Bytes> expected{
            hexBytes("024F56"),     hexBytes("2800"), hexBytes("0000000006"), hexBytes("0100090003191A1B"),
            hexBytes("0000090003"),                 // its own memory, verified
            hexBytes("2A01"),       hexBytes("03"), // the programmer was written
        };
        EXPECT_EQ(f.commands(), expected);
        const Bytes memory = f.rig.sim->ownMemory();
        EXPECT_EQ(Bytes(memory.begin() + 9, memory.begin() + 12), hexBytes("191A1B"));
        EXPECT_EQ(state(f.p, 0, 11), 0x83);
    }
}

TEST(ProgrammingJob, StopBeforeTheDataPhaseLeavesTheLineOpenAndUnregisters) {
    NetJob f(busDevices({SimBusDevice(IdA, {1, 1, 1}), SimBusDevice(IdB, {1, 1, 2})}));
    ASSERT_TRUE(f.rig.sim);
    addDefinition(f.p, "Lamp", 10, "Protocols=tvnw1");
    addDevice(f.p, "Lamp", 10, {1, 1, 1}, ByteState::Definition, IdA);
    addDevice(f.p, "Lamp", 10, {1, 1, 2}, ByteState::Definition, IdB);
    for (int d = 0; d < 2; ++d)
        setStates(f.p, d, 6, 8, 0x85);

    const QStringList tasks = f.run(f.options(), [&f](ProgrammingJob& job) {
        QObject::connect(&job, &ProgrammingJob::currentTaskChanged, [&f](int line) {
            if (line == 3) // the first device is about to start
                f.link->requestStop();
        });
    });
    EXPECT_EQ(tasks, QStringList({"Establishing Connection   [DONE]", "Preparing Data   [DONE]",
                                  "Listing Devices   [DONE]", "Programming D0", "Programming D1"}));
    EXPECT_EQ(f.commands(), (std::vector<Bytes>{hexBytes("024F56"), hexBytes("2800"), hexBytes("2A01")}));
    EXPECT_TRUE(f.rig.sim->listeners().empty());
}

// The programmer device has nothing to write, so it gets no task line and the finishing request 03
// is never sent, while the listener's release still comes last.
TEST(ProgrammingJob, DeviceProgrammerWithNothingToWriteSendsNoFinish) {
    ConnectionDeviceSim::Config config = busDevices({SimBusDevice(IdB, {1, 1, 2})});
    std::copy(IdA.begin(), IdA.end(), config.ownMemory.begin());
    NetJob f(config);
    ASSERT_TRUE(f.rig.sim);
    addDefinition(f.p, "Prog", 10, "Protocols=tvnt1\ntvnwBufferSize=8");
    addDefinition(f.p, "Lamp", 10, "Protocols=tvnw1");
    addDevice(f.p, "Prog", 10, {1, 1, 1}, ByteState::Definition, IdA);
    addDevice(f.p, "Lamp", 10, {1, 1, 2}, ByteState::Definition, IdB);
    setStates(f.p, 0, 6, 8, 0x85);
    setStates(f.p, 0, 9, 9, 0x83); // the programmer is up to date
    setStates(f.p, 1, 6, 8, 0x85);
    f.p.device(1).tvnwBufferSize = 8;

    const QStringList tasks = f.run(f.options(0));
    EXPECT_EQ(tasks.mid(3), QStringList({"Programming D1   [DONE]"}));
    const std::vector<Bytes> commands = f.commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), hexBytes("2A01"));
    EXPECT_EQ(std::count(commands.begin(), commands.end(), hexBytes("03")), 0);
}

// Only address 40 is listed for zeroing, yet both 40 and 41 must be cleared. Every byte is marked
// 0x83 beforehand, so the user record at the free start 42 is what is left to write.
TEST(ProgrammingJob, ZeroingClearsBothBytesOfATwoBytePointer) {
    NetJob f(busDevices({SimBusDevice(IdA, {1, 1, 1})}));
    ASSERT_TRUE(f.rig.sim);
    addDefinition(f.p, "Logic", 300, "Protocols=tvnw1\nMaxWrEEBytesAtOnce=8");
    addDevice(f.p, "Logic", 300, {1, 1, 1});
    TDeviceItem& item = f.p.device(0);
    item.tvnwBufferSize = 16;
    item.BytesToZeroBeforeProg = {40};
    item.EEPROMFreeStart = 42;
    setStates(f.p, 0, 0, 299, 0x83);
    f.p.SetEEPROMByte(0, 42, 0x55, ByteState::UserData); // a record in the free area

    const QStringList tasks = f.run(f.options());
    EXPECT_EQ(tasks.value(3), "Programming D0   [DONE]");
    const std::vector<Bytes> sent = f.commands();
    ASSERT_GE(sent.size(), 3u);
    // The first write is the zeroing pass: two zero bytes from address 40.
    EXPECT_EQ(sent[2], hexBytes("0A010101 05 01 28 02 0000"));
}

// The simulator holds no devices but adopts unknown IDs, so it takes the project's device onto its
// bus; afterwards exactly one device answers at 1.1.5, holding the user byte at 9.
TEST(ProgrammingJob, ASimulatorThatAdoptsNewIdsTakesAFreshProject) {
    ConnectionDeviceSim::Config config;
    config.adoptUnknownIds = true;
    NetJob f(std::move(config));
    ASSERT_TRUE(f.rig.sim);
    addDefinition(f.p, "Lamp", 12, "Protocols=tvnw1\nMaxWrEEBytesAtOnce=4");
    addDevice(f.p, "Lamp", 12, {1, 1, 5});
    f.p.device(0).tvnwBufferSize = 8;
    f.p.SetEEPROMByte(0, 9, 0x42, ByteState::UserData);

    const QStringList tasks = f.run(f.options());
    EXPECT_EQ(tasks.value(3), "Programming D0   [DONE]");
    ASSERT_EQ(f.rig.sim->deviceCount(), 1);
    EXPECT_EQ(f.rig.sim->device(0).address(), (std::array<quint8, 3>{1, 1, 5}));
    EXPECT_EQ(f.rig.sim->device(0).eeprom[9], 0x42);
}

// After programming against a simulator that takes unknown IDs onto its bus,
// a bus monitor sees each answer once, as on a fresh simulator: the job gives
// its listener back, and the project's device, set to an address where the
// simulator already has a device, becomes that device rather than a second
// one answering beside it.
TEST(ProgrammingJob, AfterProgrammingAMonitorSeesEachAnswerOnce) {
    ConnectionDeviceSim::Config config = busDevices({SimBusDevice({0, 1, 0, 0, 0, 1}, {1, 1, 1}, 1024)});
    config.devices[0].eeprom[0xFC] = 0xF0; // what the simulator's own device holds
    config.adoptUnknownIds = true;
    NetJob f(std::move(config));
    ASSERT_TRUE(f.rig.sim);
    addDefinition(f.p, "Lamp", 12, "Protocols=tvnw1");
    // The project's device has another ID than the simulator's device but the same address 1.1.1.
    // After the job only one device remains, carrying the project's ID, the new byte at 9 and the
    // simulator's own byte at 0xFC.
    addDevice(f.p, "Lamp", 12, {1, 1, 1}, ByteState::Definition, {0x0A, 0x01, 0, 0, 0, 9});
    EXPECT_EQ(f.run(f.options()).value(3), "Programming D0   [DONE]");
    EXPECT_TRUE(f.rig.sim->listeners().empty());
    EXPECT_EQ(f.rig.sim->deviceCount(), 1);
    const SimBusDevice device = f.rig.sim->device(0);
    EXPECT_EQ(device.id(), (std::array<quint8, 6>{0x0A, 0x01, 0, 0, 0, 9}));
    EXPECT_EQ(device.eeprom[9], 0x19);
    EXPECT_EQ(device.eeprom[0xFC], 0xF0);

    auto monitor = f.rig.session(LinkSession::Variant::Monitor);
    ASSERT_TRUE(monitor->EstablishConnection());
    f.rig.sim->clearLog();
    // One read sent to 1.1.1 must produce exactly one answer on the bus.
    ASSERT_EQ(monitor->TrySend(LinkFrames::busCommand({1, 1, 1}, 0x00, {0x09, 0x01})), 1);
    // Messages are delivered in order: once the marker is in, every answer is.
    const Bytes marker = hexBytes("000000 0F0F0F 15");
    f.rig.sim->injectBusMessage(marker);
    ASSERT_TRUE(monitortest::waitUntil([&] {
        const auto delivered = f.rig.sim->forwarded();
        return std::find(delivered.begin(), delivered.end(), marker) != delivered.end();
    }));
    int answers = 0;
    for (const Bytes& m : f.rig.sim->forwarded())
        answers += m.size() >= 7 && m[3] == 1 && m[4] == 1 && m[5] == 1 && m[6] == LinkFrames::ReadAnswer;
    EXPECT_EQ(answers, 1);
    // The monitor registered its own listener, so it gives that listener back.
    monitor->UnregisterListener();
}

// A new sample Relay4, made as a user makes it, goes to the simulator in
// packets of the eight data bytes its definition declares, not a byte a
// request: every byte to write is written, and no packet is shorter than it
// must be (only the last of a run of bytes, or one that ends at the fixed
// fields, is).
TEST(ProgrammingJob, ASampleRelay4IsWrittenInThePacketsItsDefinitionDeclares) {
    ConnectionDeviceSim::Config config;
    config.adoptUnknownIds = true;
    NetJob f(std::move(config));
    ASSERT_TRUE(f.rig.sim);
    // Definitions come from the sample devices folder, and the device is added in a new subgroup
    // as a user adds it.
    f.p.store().setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
    const int d = addDeviceInNewSubgroup(f.p, QStringLiteral("Relay4"));
    ASSERT_EQ(d, 0);
    const int freeStart = f.p.device(d).EEPROMFreeStart;
    std::vector<bool> toWrite(f.p.device(d).EEPROM.size());
    // A byte needs writing when its state without the top bit is neither zero nor DeviceId; bytes
    // below 9 are never counted.
    for (int a = 9; a < int(toWrite.size()); ++a)
        toWrite[size_t(a)] =
            (state(f.p, d, a) & 0x7F) != 0 && (state(f.p, d, a) & 0x7F) != ByteState::DeviceId;

    EXPECT_EQ(f.run(f.options()).value(3), "Programming D0   [DONE]");
    std::vector<bool> written(toWrite.size());
    int packets = 0;
    for (const Bytes& command : f.commands()) {
        // Commands that are not write packets give no range and are skipped.
        const auto range = WritePacket::range(command, false);
        if (!range)
            continue;
        ++packets;
        EXPECT_LE(range->count, 8);
        const int end = range->start + range->count;
        // A packet is closed early when the byte right after it also needed writing and is not the
        // free start; such a packet must be full at eight bytes.
        const bool closedEarly = end < int(toWrite.size()) && end != freeStart && toWrite[size_t(end)];
        EXPECT_FALSE(closedEarly && range->count < 8) << "packet at " << range->start;
        for (int a = range->start; a < end; ++a)
            written[size_t(a)] = true;
    }
    EXPECT_EQ(written, toWrite);
    const int bytes = int(std::count(toWrite.begin(), toWrite.end(), true));
    // On average each packet must carry at least four of the bytes to write.
    EXPECT_LE(packets, bytes / 4) << bytes << " bytes";
    const Bytes memory = f.rig.sim->device(0).eeprom;
    // The check only covers bytes that were to be written; other bytes may differ from the
    // project's image.
    for (int a = 9; a < int(toWrite.size()); ++a) {
        if (toWrite[size_t(a)]) {
            EXPECT_EQ(memory[size_t(a)], f.p.device(d).EEPROM[size_t(a)]) << a;
        }
    }
}
