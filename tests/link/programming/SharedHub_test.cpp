#include "link/LinkRig.h"
#include "link/ProgTestProject.h"

#include "link/programming/ProgrammerChoices.h"

#include <gtest/gtest.h>

using namespace progtest;

namespace {

// A programming job and a bus monitor registered with one connection device
// at the same time, both served by the rig's one hub. The monitor keeps its
// messages in its mailbox so the test can read them.
struct SharedHub {
    LinkRig rig{config()};
    Project p;
    std::unique_ptr<LinkSession> job = rig.session();
    std::unique_ptr<LinkSession> monitor = rig.session(LinkSession::Variant::Monitor);

    static ConnectionDeviceSim::Config config() {
        ConnectionDeviceSim::Config c;
        c.devices = {SimBusDevice({1, 2, 3, 4, 5, 6}, {1, 1, 1}),
                     SimBusDevice({1, 2, 3, 4, 5, 7}, {1, 1, 2})};
        return c;
    }

    SharedHub() {
        addDefinition(p, "Lamp", 12, "Protocols=tvnw1");
        for (quint8 d : {1, 2}) {
            const int device = addDevice(p, "Lamp", 12, {1, 1, d});
            p.device(device).tvnwBufferSize = 8;
            for (int a = 6; a <= 8; ++a)
                p.setActiveByteState(device, a, 0x85); // only the data is new
        }
        monitor->MyHandle->setQueueing(true);
    }

    ProgrammingOptions options() const {
        ProgrammingOptions o;
        o.programmer = ProgrammerChoices::External;
        o.host = rig.device.toString();
        o.accessKey = QStringLiteral("1234ABCD");
        o.timings = rig.timings;
        o.writeTimings = {0, 0, 0, 0};
        o.nodeTexts = {QStringLiteral("A"), QStringLiteral("B")};
        return o;
    }

    // Everything the monitor has been handed so far.
    std::vector<Bytes> monitorMessages(int waitMs) {
        std::vector<Bytes> messages;
        while (const std::optional<Bytes> m = monitor->MyHandle->take(QDeadlineTimer(waitMs)))
            messages.push_back(*m);
        return messages;
    }
};

bool hasAnswerFrom(const std::vector<Bytes>& messages, quint8 device) {
    return std::any_of(messages.begin(), messages.end(), [&](const Bytes& m) {
        return m.size() > 6 && m[3] == 1 && m[4] == 1 && m[5] == device && m[6] == 0x80;
    });
}

QStringList tasksOf(const ProgrammingJob& job) {
    QStringList lines;
    for (int i = 0; i < job.tasks().size(); ++i)
        lines << job.tasks().displayText(i);
    return lines;
}

} // namespace

TEST(SharedHub, MonitorStoppingMidJobLeavesTheJobServed) {
    SharedHub f;
    ASSERT_TRUE(f.rig.sim);
    ASSERT_TRUE(f.monitor->EstablishConnection());

    ProgrammingJob job(f.p, f.options());
    // Once the first device is done, the monitor takes what it was handed and leaves.
    std::vector<Bytes> seen;
    QObject::connect(&job, &ProgrammingJob::taskMarked, [&](int index, TaskState) {
        if (index != ProgrammingJob::ListingLine + 1)
            return;
        seen = f.monitorMessages(200);
        f.monitor->UnregisterListener();
    });
    job.run(*f.job);

    // Both were served while registered together: the job verified the
    // first device, and the monitor saw its read-back answer too.
    EXPECT_EQ(tasksOf(job).mid(3), QStringList({"Programming A   [DONE]", "Programming B   [DONE]"}));
    EXPECT_TRUE(hasAnswerFrom(seen, 1));
    EXPECT_EQ(f.p.copies().GetActiveEEByteState(1, 11), 0x83); // the second device was verified alone
    EXPECT_TRUE(f.rig.sim->listeners().empty());
    EXPECT_FALSE(f.rig.hub->isListening());
}

TEST(SharedHub, JobEndingLeavesTheMonitorServed) {
    SharedHub f;
    ASSERT_TRUE(f.rig.sim);
    ASSERT_TRUE(f.monitor->EstablishConnection());

    ProgrammingJob job(f.p, f.options());
    job.run(*f.job);
    EXPECT_EQ(tasksOf(job).mid(3), QStringList({"Programming A   [DONE]", "Programming B   [DONE]"}));
    const std::vector<Bytes> seen = f.monitorMessages(200);
    EXPECT_TRUE(hasAnswerFrom(seen, 1));
    EXPECT_TRUE(hasAnswerFrom(seen, 2));

    // The job has unregistered; the monitor's server still runs.
    EXPECT_EQ(f.rig.sim->listeners(), std::vector<quint8>{f.monitor->ListenerID});
    EXPECT_TRUE(f.rig.hub->isListening());
    const Bytes press{0, 0, 0, 1, 1, 2, 0x21, 0x01};
    f.rig.sim->injectBusMessage(press);
    EXPECT_EQ(f.monitor->MyHandle->take(QDeadlineTimer(2000)), press);
    f.monitor->UnregisterListener();
    EXPECT_FALSE(f.rig.hub->isListening());
}
