/*
 * Drives LinkJobRunner with a scripted job and checks, through signal spies and the fixture's
 * widgets, how the button, its hint and the window cursor follow a job's life. Each test starts a
 * job and spins the event loop with QTest::qWaitFor until the job's atomic flag or the ended count
 * shows progress. Then it inspects the spies. The last test destroys a runner while its job still
 * loops and expects the job to be stopped without ended reaching anyone.
 */
#include "link/session/ui/LinkJobRunner.h"

#include "link/session/LinkJob.h"
#include "link/session/ui/LinkJobDisplay.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A job that reports a connection and a task line, then either ends, waits
// for the stop flag, or reports an error.
class ScriptedJob : public LinkJob {
public:
    enum class Mode { Quick, UntilStopped, Failing };
    explicit ScriptedJob(Mode mode, std::atomic<bool>& started)
        : Kind(mode)
        , Started(started) {}

    // Started is set only after both reports, so a test that waits for it knows the connected and
    // task signals were emitted. UntilStopped then polls StopProg every 2 ms, while Quick and
    // Failing return at once.
    void run(LinkSession& link) {
        emit connected(QStringLiteral("127.0.0.9"));
        addTask(QStringLiteral("Establishing Connection"));
        Started = true;
        if (Kind == Mode::Failing)
            emit errorMessage(QStringLiteral("The device did not answer."));
        while (Kind == Mode::UntilStopped && !link.StopProg)
            QThread::msleep(2);
    }

private:
    const Mode Kind;
    // Refers to an atomic owned by the caller, which must outlive the job; the fixture reuses its
    // one flag across jobs.
    std::atomic<bool>& Started;
};

// The first test confirms the order: idle caption, idle hint, running caption, running hint.
const LinkJobRunner::Texts Captions{"Start...", "Click to start.", "Stop", "Click to stop."};

struct LinkJobRunnerTest : ::testing::Test {
    std::unique_ptr<ScriptedJob> job(ScriptedJob::Mode mode) {
        return std::make_unique<ScriptedJob>(mode, started);
    }

    QWidget window;
    QPushButton* button = new QPushButton(&window);
    LinkJobDisplay display{&window, QStringLiteral("Steps")};
    QStringList shown;
    // Members are built in declaration order, so window, button and display exist before the
    // runner that takes them, and the spies come after the runner they watch.
    LinkJobRunner runner{window, *button, display, nullptr, Captions, [this](const QString& m) {
                             shown << m;
                         }};
    QSignalSpy ended{&runner, &LinkJobRunner::ended};
    QSignalSpy hints{&runner, &LinkJobRunner::buttonHintChanged};
    QSignalSpy addresses{&runner, &LinkJobRunner::addressWorked};
    std::atomic<bool> started{false};
};

TEST_F(LinkJobRunnerTest, ARunningJobTurnsTheButtonIntoStopUnderTheBusyCursorUntilItEnds) {
    EXPECT_EQ(button->text(), "Start...");
    EXPECT_EQ(button->toolTip(), "Click to start.");
    runner.start(job(ScriptedJob::Mode::UntilStopped));
    ASSERT_TRUE(runner.isRunning());
    EXPECT_EQ(button->text(), "Stop");
    EXPECT_EQ(button->toolTip(), "Click to stop.");
    EXPECT_TRUE(window.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));

    // A second start while one runs is not a second job.
    std::atomic<bool> secondStarted{false};
    // This job would set secondStarted if it ran, so the check after the stop shows it was
    // dropped, not queued.
    runner.start(std::make_unique<ScriptedJob>(ScriptedJob::Mode::Quick, secondStarted));

    runner.requestStop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 10000));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(runner.isRunning());
    EXPECT_FALSE(secondStarted.load());
    EXPECT_EQ(button->text(), "Start...");
    EXPECT_EQ(button->toolTip(), "Click to start.");
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    // Two hints: one on starting and one on returning to idle; the ignored second start adds none.
    ASSERT_EQ(hints.count(), 2);
    EXPECT_EQ(hints[0][0].toString(), "Click to stop.");
    EXPECT_EQ(hints[1][0].toString(), "Click to start.");
    ASSERT_EQ(addresses.count(), 1);
    EXPECT_EQ(addresses[0][0].toString(), "127.0.0.9");
}

TEST_F(LinkJobRunnerTest, AJobsMessagesGoToThePresenterAndTheNextJobRuns) {
    runner.start(job(ScriptedJob::Mode::Failing));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 10000));
    EXPECT_EQ(shown, QStringList{"The device did not answer."});

    // Reset so that the check below shows the Quick job really ran, rather than reading the flag
    // left by the failing one.
    started = false;
    runner.start(job(ScriptedJob::Mode::Quick));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 2; }, 10000));
    EXPECT_TRUE(started.load());
    // Still one message, because a quick job reports no error.
    EXPECT_EQ(shown.size(), 1);
}

// A window that goes while its job runs stops the job and waits for it;
// nothing the job reports afterwards reaches the window.
TEST(LinkJobRunner, GoingWithARunningJobStopsAndWaitsForIt) {
    QWidget window;
    auto* button = new QPushButton(&window);
    LinkJobDisplay display(&window, QStringLiteral("Steps"));
    std::atomic<bool> started{false};
    int endedCount = 0;
    {
        LinkJobRunner runner(window, *button, display, nullptr, Captions, [](const QString&) {});
        QObject::connect(&runner, &LinkJobRunner::ended, [&] { ++endedCount; });
        runner.start(std::make_unique<ScriptedJob>(ScriptedJob::Mode::UntilStopped, started));
        ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
    }
    // Flushes any ended signal queued while the runner was destroyed; none should arrive.
    QCoreApplication::processEvents();
    EXPECT_EQ(endedCount, 0);
}

} // namespace
