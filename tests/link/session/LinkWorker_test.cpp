/*
 * Checks that LinkWorker runs a job on a thread other than the caller's and delivers its logLine
 * and errorMessage signals back on the calling thread. It also checks that the worker takes one
 * job at a time and that requestStop ends a job that would otherwise retry for minutes. Both tests
 * build the session from a LinkRig and its simulated device.
 */
#include "link/LinkRig.h"

#include "link/session/LinkWorker.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkWorker, RunsTheJobOffTheGuiThreadAndReportsQueued) {
    LinkRig rig;
    ASSERT_TRUE(rig.sim);
    LinkWorker worker(LinkSession::Variant::Full, rig.hub.get(), rig.timings);
    worker.session().setHost(rig.device.toString());
    worker.session().setLocalAddress(rig.local);
    worker.session().setAccessKey(0x0BADC0DE); // a wrong key: the device refuses it

    QStringList log;
    QStringList messages;
    int finished = 0;
    const QThread* gui = QThread::currentThread();
    QObject::connect(&worker, &LinkWorker::logLine, [&](const QString& l) {
        EXPECT_EQ(QThread::currentThread(), gui);
        log << l;
    });
    QObject::connect(&worker, &LinkWorker::errorMessage, [&](const QString& m) {
        EXPECT_EQ(QThread::currentThread(), gui);
        messages << m;
    });
    QObject::connect(&worker, &LinkWorker::finished, [&] { ++finished; });

    bool connected = true;
    // The registration lives only until EstablishConnection returns, inside the worker thread.
    ASSERT_TRUE(worker.start([&](LinkSession& link) {
        ListenerRegistration registration(link);
        connected = link.EstablishConnection();
    }));
    EXPECT_FALSE(worker.start([](LinkSession&) {})); // one job at a time
    ASSERT_TRUE(worker.wait(5000));
    EXPECT_FALSE(connected);
    // Exactly one frame goes out and one reply comes back: the refused key ends the attempt with
    // no further sends.
    EXPECT_EQ(log, (QStringList{"> 02 4F56", "< FC"}));
    EXPECT_EQ(messages, QStringList{"Access key is not correct."});
    EXPECT_EQ(finished, 1);
}

TEST(LinkWorker, StopEndsARunningJob) {
    LinkRig rig;
    ASSERT_TRUE(rig.sim);
    rig.sim->setFault(ConnectionDeviceSim::Fault::Silent);
    LinkTimings t = rig.timings;
    t.MaxSendTries = 1000; // would take minutes without the stop
    LinkWorker worker(LinkSession::Variant::Full, rig.hub.get(), t);
    worker.session().setHost(rig.device.toString());
    worker.session().setLocalAddress(rig.local);
    worker.session().setAccessKey(ConnectionDeviceSim::DefaultAccessKey);
    ASSERT_TRUE(worker.start([](LinkSession& link) { link.TrySend({0x03}); }));
    QThread::msleep(300);
    worker.requestStop();
    EXPECT_TRUE(worker.wait(2000));
    // Fewer than ten connections shows the job made only a handful of its thousand tries before
    // the stop ended it.
    EXPECT_LT(rig.sim->connectionCount(), 10);
}

} // namespace
