#include "link/LinkRig.h"
#include "link/ProgTestProject.h"

#include "link/programming/ProgrammerChoices.h"
#include "link/session/LinkWorker.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <set>

using namespace progtest;

// The job as the program runs it: on the worker's thread, with the compile
// step and every result going through the project's own thread. The project
// counts (and a debug build stops on) any touch from another thread.
TEST(JobOnWorker, TheWorkerNeverTouchesTheProject) {
    ConnectionDeviceSim::Config config;
    config.devices = {SimBusDevice({1, 2, 3, 4, 5, 6}, {1, 1, 1})};
    LinkRig rig(config);
    ASSERT_TRUE(rig.sim);
    Project p;
    addDefinition(p, "Lamp", 12, "Protocols=tvnw1");
    addDevice(p, "Lamp", 12, {1, 1, 1});
    p.device(0).tvnwBufferSize = 8;

    QThread* const own = QThread::currentThread();
    std::set<QThread*> notifiedOn;
    QObject::connect(&p, &Project::byteStatesChanged, [&] { notifiedOn.insert(QThread::currentThread()); });
    QThread* compiledOn = nullptr;

    ProgrammingOptions o;
    o.programmer = ProgrammerChoices::External;
    o.host = rig.device.toString();
    o.accessKey = QStringLiteral("1234ABCD");
    o.timings = rig.timings;
    o.writeTimings = {0, 0, 0, 0};
    o.nodeTexts = {QStringLiteral("Lamp")};
    o.compileEvents = [&] {
        compiledOn = QThread::currentThread();
        p.SetEEPROMByte(0, 11, 0x5A, 1); // what the compiler writes, the job programs
        return QString();
    };
    ProgrammingJob job(p, o);

    LinkWorker worker(LinkSession::Variant::Full, rig.hub.get(), rig.timings);
    worker.session().setLocalAddress(rig.local);
    ASSERT_TRUE(worker.start([&job](LinkSession& link) { job.run(link); }));
    ASSERT_TRUE(worker.wait(20000));
    QCoreApplication::processEvents(); // results still queued when the job returned

    EXPECT_EQ(p.offThreadTouches(), 0);
    EXPECT_EQ(compiledOn, own);
    EXPECT_EQ(notifiedOn, std::set<QThread*>{own});
    EXPECT_EQ(job.tasks().displayText(ProgrammingJob::ListingLine + 1), "Programming Lamp   [DONE]");
    EXPECT_EQ(rig.sim->device(0).eeprom[11], 0x5A);
    EXPECT_EQ(p.copies().active().Devices[0].ByteStates.toBytes(),
              (Bytes{4, 4, 4, 4, 4, 4, 0x85, 0x85, 0x85, 0x83, 0x83, 0x81}));
    EXPECT_TRUE(p.isModified());
}
