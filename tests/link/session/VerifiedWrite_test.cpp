/*
 * Tests verified writes over one session to a simulated bus device. Each test builds a WriteRig,
 * connects and sends one packet through TryWriteAndVerify. It then checks the requests the
 * simulator logged, the byte states recorded in the project and the project's modified flag. The
 * project device and the simulated device both use the address 1.2.3 and the size 0x200, so the
 * written addresses exist in both. Faults set on the simulator after connecting decide whether the
 * read-back matches, comes back corrupt, is lost or never comes.
 */
#include "link/LinkRig.h"
#include "link/ProgTestProject.h"

#include "link/session/VerifiedWrite.h"

#include <gtest/gtest.h>

using namespace progtest;

namespace {

// One registered session to a simulated bus device 1.2.3 with 0x200 bytes,
// and a project device of the same size whose states the writes record.
struct WriteRig {
    LinkRig rig;
    Project p;
    std::unique_ptr<LinkSession> link;
    JobProject devices;
    std::optional<VerifiedWrite> verified;

    explicit WriteRig(LinkTimings timings = LinkRig::shortTimings())
        : rig(config(), timings) {
        addDefinition(p, "Big", 0x200, "Protocols=tvnw1");
        addDevice(p, "Big", 0x200, {1, 2, 3});
        link = rig.session();
        verified.emplace(*link, devices, WriteTimings{0, 0, 0, 0});
    }
    static ConnectionDeviceSim::Config config() {
        ConnectionDeviceSim::Config c;
        c.devices = {SimBusDevice({1, 2, 3, 4, 5, 6}, {1, 2, 3}, 0x200)};
        return c;
    }
    // The writer over a fresh copy of the project, as a job takes it.
    VerifiedWrite& writer() {
        // The project is taken again on every call, so the writer sees the test's own edits made
        // before the call, such as the state preset in the zeroing test.
        devices = JobProject::take(p);
        return *verified;
    }
    bool connect() {
        const bool ok = rig.sim && link->EstablishConnection();
        // Clearing the log after connecting means commands() holds only the requests sent after
        // the connection was made.
        rig.sim->clearLog();
        return ok;
    }
    // Lists the requests the simulator logged since connect() cleared it.
    std::vector<Bytes> commands() const { return sentCommands(*rig.sim); }
};

} // namespace

TEST(VerifiedWrite, BothAddressFormsAreReadBackAndRecorded) {
    struct Case {
        const char* packet;
        const char* readBack;
        int first, count;
    };
    // Each case gives a packet, the read-back request the writer must send after it, and the range
    // it writes: 0x20 and 0x21 for the first, 0x120 alone for the second.
    const Case cases[] = {
        {"0A01020305012002AABB", "0A01020303002002", 0x20, 2},
        {"0A0102030503012001 55", "0A0102030402012001", 0x120, 1},
    };
    for (const Case& c : cases) {
        WriteRig w;
        ASSERT_TRUE(w.connect());
        const Bytes packet = hexBytes(c.packet);
        EXPECT_TRUE(w.writer().TryWriteAndVerify(packet, false, 0, false)) << c.packet;
        EXPECT_EQ(w.commands(), (std::vector<Bytes>{packet, hexBytes(c.readBack)})) << c.packet;
        // Every written address must end at 0x83 while the address just past the range keeps 0x03,
        // so exactly the written range is recorded.
        for (int a = c.first; a < c.first + c.count; ++a)
            EXPECT_EQ(state(w.p, 0, a), 0x83) << a;
        EXPECT_EQ(state(w.p, 0, c.first + c.count), 0x03);
        EXPECT_TRUE(w.p.isModified());
    }
}

TEST(VerifiedWrite, ZeroingPassExpectsZerosAndClearsSync) {
    WriteRig w;
    ASSERT_TRUE(w.connect());
    w.p.setActiveByteState(0, 0x30, 0x81);
    // With the last argument true the write runs as a zeroing pass. The preset 0x81 ends as 0x01,
    // which drops the 0x80 bit a verified write adds (0x03 to 0x83 above), and the device byte
    // reads zero.
    EXPECT_TRUE(w.writer().TryWriteAndVerify(hexBytes("0A0102030401300100"), false, 0, true));
    EXPECT_EQ(state(w.p, 0, 0x30), 0x01);
    EXPECT_EQ(w.rig.sim->device(0).eeprom[0x30], 0x00);
}

TEST(VerifiedWrite, NothingIsRecordedWhenTheWriteDoesNotVerify) {
    struct Case {
        const char* name;
        ConnectionDeviceSim::Fault fault;
        Bytes packet;
        size_t requests; // what went out
    };
    const Case cases[] = {
        {"empty packet", ConnectionDeviceSim::Fault::None, {}, 0},
        {"no range", ConnectionDeviceSim::Fault::None, hexBytes("0A010203030400 00"), 0},
        {"corrupt read-back", ConnectionDeviceSim::Fault::CorruptReadBack, hexBytes("0A01020305012002AABB"),
         2},
        {"silent device", ConnectionDeviceSim::Fault::Silent, hexBytes("0A01020305012002AABB"), 5},
    };
    for (const Case& c : cases) {
        LinkTimings t = LinkRig::shortTimings();
        // With a single try a failed check is not retried. The counts are therefore those of one
        // attempt: nothing for the empty packet or the packet without a range, and the write plus
        // its read-back for the corrupt case.
        t.MaxWriteTries = 1;
        WriteRig w(t);
        ASSERT_TRUE(w.connect());
        w.rig.sim->setFault(c.fault);
        EXPECT_FALSE(w.writer().TryWriteAndVerify(c.packet, false, 0, false)) << c.name;
        EXPECT_EQ(w.commands().size(), c.requests) << c.name;
        // 0x20 is the first address the faulting packets write, so its unchanged 0x03 and the
        // unmodified project show that nothing was recorded.
        EXPECT_EQ(state(w.p, 0, 0x20), 0x03) << c.name;
        EXPECT_FALSE(w.p.isModified()) << c.name;
    }
}

TEST(VerifiedWrite, RetriesCheckTheListenerAndReconnectWhenItIsGone) {
    LinkTimings t = LinkRig::shortTimings();
    t.MaxWriteTries = 3;
    WriteRig w(t);
    ASSERT_TRUE(w.connect());
    // The device forgets us, and the first read-back is lost.
    w.link->ListenerID = 9;
    // The changed listener id leaves the session unregistered on the device. The fault count 1
    // loses only the first read-back, so the attempt after re-registering verifies.
    w.rig.sim->setFault(ConnectionDeviceSim::Fault::LostReadBack, 1);
    const Bytes packet = hexBytes("0A01020305012002AABB");
    EXPECT_TRUE(w.writer().TryWriteAndVerify(packet, false, 0, false));
    const std::vector<Bytes> expected{
        packet,
        hexBytes("0A01020303002002"), // lost
        hexBytes("2C09"),             // not registered any more
        hexBytes("024F56"),
        hexBytes("2800"), // so register anew
        packet,
        hexBytes("0A01020303002002"),
    };
    EXPECT_EQ(w.commands(), expected);
    EXPECT_EQ(state(w.p, 0, 0x21), 0x83);
}

TEST(VerifiedWrite, AStopEndsTheRetriesAfterTheCurrentAttempt) {
    WriteRig w;
    ASSERT_TRUE(w.connect());
    w.rig.sim->setFault(ConnectionDeviceSim::Fault::LostReadBack);
    // The stop is requested before the call, yet the first attempt still sends its write and
    // read-back. Every read-back is lost here, so only the stop keeps further tries from going
    // out.
    w.link->requestStop();
    EXPECT_FALSE(w.writer().TryWriteAndVerify(hexBytes("0A01020305012002AABB"), false, 0, false));
    EXPECT_EQ(w.commands().size(), 2u); // one write, one read-back
}
