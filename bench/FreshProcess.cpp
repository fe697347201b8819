/*
 * Runs a step in a new copy of this program and reads back its time and memory growth. runFresh
 * starts the executable with --fresh and the task on the offscreen platform. In the child,
 * runFreshTask dispatches to openMaker, which loads a script, measures the step with StepMeter and
 * prints one line of status, seconds and bytes. The parent parses the last line of output.
 * measureFreshRuns repeats this per iteration and reports each run's time as the iteration time,
 * along with the mean and the largest peak growth.
 */
#include "FreshProcess.h"
#include "MakerScripts.h"
#include "ProcStatus.h"

#include "editor/project/Project.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Measures one step: its time and how far the resident memory peaked above
// what was resident when it started.
class StepMeter {
public:
    StepMeter() {
        // Writing 5 resets the peak to what is resident now.
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        reset.close();
        // The base is read after the reset, so growth is counted only from this point.
        Base = statusBytes("VmRSS:");
        Timer.start();
    }
    void report(bool ok) const {
        const double seconds = double(Timer.nsecsElapsed()) / 1e9;
        const qint64 peak = statusBytes("VmHWM:");
        // This is the line runFresh parses: status, seconds and peak growth, with 0 when either
        // memory reading failed.
        std::printf("%s %.9f %lld\n", ok ? "ok" : "failed", seconds,
                    peak >= 0 && Base >= 0 ? static_cast<long long>(peak - Base) : 0LL);
        // Flushed so the line reaches the parent's pipe before the process ends.
        std::fflush(stdout);
    }

private:
    qint64 Base = -1;
    QElapsedTimer Timer;
};

// Opens the maker on the raw script in the file, as the user does once the
// project is open; argv[3] is the editor's expected line count.
int openMaker(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir devices;
    Workspace workspace;
    workspace.setDevicesDir(devices.path() + QLatin1Char('/'));
    // The child's arguments are "--fresh" in argv[1], the task in argv[2], the expected line count
    // in argv[3] and the script path in argv[4].
    QFile file(QString::fromLocal8Bit(argv[4]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    workspace.project().setRawUiScript(QString::fromUtf8(file.readAll()));
    file.close();
    // The meter starts after the script is loaded, so only opening the maker is measured.
    const StepMeter meter;
    const int shown = openMakerOnRawTab(workspace);
    meter.report(shown == QByteArray(argv[3]).toInt());
    return 0;
}

} // namespace

FreshResult runFresh(const QStringList& task) {
    FreshResult result;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--fresh")} + task);
    // Waits at most 600,000 ms (ten minutes). A timeout or a nonzero exit fails with the child's
    // standard error.
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        result.error = QStringLiteral("the fresh process failed: ") +
                       QString::fromLocal8Bit(child.readAllStandardError());
        return result;
    }
    // Only the last output line is read. Missing fields give an empty status, which is not ok, and
    // numbers of 0.
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    result.ok = fields.value(0) == "ok";
    result.seconds = fields.value(1).toDouble();
    result.peakGrowthBytes = fields.value(2).toDouble();
    if (!result.ok)
        result.error = QStringLiteral("the step failed in the fresh process");
    return result;
}

std::optional<FreshRuns> measureFreshRuns(benchmark::State& state, const QStringList& task) {
    FreshRuns runs;
    double total = 0;
    for (auto _ : state) {
        const FreshResult r = runFresh(task);
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.error));
            return std::nullopt;
        }
        state.SetIterationTime(r.seconds);
        total += r.seconds;
        // The largest growth of any run is kept, not the mean.
        runs.peakGrowthBytes = std::max(runs.peakGrowthBytes, r.peakGrowthBytes);
    }
    runs.meanSeconds = total / double(state.iterations());
    return runs;
}

int runFreshTask(int argc, char** argv) {
    // Needs at least the task and expected count; the maker task also needs the script path.
    // Anything else returns 2.
    if (argc < 4)
        return 2;
    const QByteArray task = argv[2];
    if (task == "maker" && argc >= 5)
        return openMaker(argc, argv);
    return 2;
}
