/*
 * Measures a step's first run in a new probe process against warm runs of the same step in this
 * process, then adds the result to the bench table. Each iteration runs the probe once and then
 * five warm runs straight after it, and records the ratio of that pair along with wall and CPU
 * times. The row's figures are medians over the iterations, and its ratio is the median of the
 * per-iteration ratios.
 */
#include "FirstRun.h"

#include "BenchHome.h"
#include "BenchTable.h"
#include "Median.h"
#include "ProbeRun.h"
#include "window/FirstPaint.h"

#include <QElapsedTimer>

#include <vector>

namespace {

constexpr int WarmRunsBeside = 5;

struct Warm {
    double ms = -1;   // the median wall time; negative when a run failed
    double cpuMs = 0; // the median CPU time of this thread
};

// The medians of `runs` runs of `step`.
Warm warmRuns(const std::function<bool()>& step, int runs) {
    std::vector<double> ms, cpuMs;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const long long cpu0 = threadCpuNs();
        // A failed step returns a default Warm, whose ms of -1 the caller treats as failure.
        if (!step())
            return {};
        cpuMs.push_back(double(threadCpuNs() - cpu0) / 1e6);
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return {median(ms), median(cpuMs)};
}

} // namespace

void measureFirstRun(benchmark::State& state, const BenchHome& home, const QString& task,
                     const QString& project, const std::function<bool()>& warmStep,
                     const std::function<qint64()>& expectedBytes, const QString& road, double target,
                     const QString& note) {
    // The step runs once untimed first so that every measured warm run is warm.
    if (!warmStep()) { // once unmeasured: from now on it is warm
        state.SkipWithError("the warm step failed");
        return;
    }
    std::vector<double> first, warm, ratios, whole, firstCpu, warmCpu;
    for (auto _ : state) {
        const ProbeRun run = runProbe(home, task, project, home.file(QStringLiteral("first.out")));
        const Warm runsBeside = warmRuns(warmStep, WarmRunsBeside);
        const double beside = runsBeside.ms;
        // The probe's step must have written exactly the byte count expected of the warm step, or
        // the run counts as failed.
        if (!run.ok || beside < 0 || run.stepBytes != double(expectedBytes())) {
            state.SkipWithError(qPrintable(QStringLiteral("the first run failed: ") + run.error));
            return;
        }
        first.push_back(run.stepMs);
        warm.push_back(beside);
        // Each ratio is taken within one iteration, so a busy moment of the machine affects both
        // sides of it.
        ratios.push_back(run.stepMs / beside);
        whole.push_back(run.wholeMs);
        firstCpu.push_back(run.stepCpuMs);
        warmCpu.push_back(runsBeside.cpuMs);
        // The iteration time reported to the benchmark is the first run's step alone, not the
        // whole process.
        state.SetIterationTime(run.stepMs / 1000);
    }
    state.counters["warm_ms"] = median(warm);
    state.counters["whole_process_ms"] = median(whole);
    BenchTable::Row row = BenchTable::compare(road, median(first), median(warm), QStringLiteral("ms"),
                                              QStringLiteral("warm, in one process"), target);
    // Replaces compare's ratio of medians with the median of the ratios. For example, ratios of 2,
    // 3 and 10 give 3.
    row.ratio = median(ratios);
    row.note = (note.isEmpty() ? QString() : note + QStringLiteral("; ")) +
               QStringLiteral("the whole process, from before it started to the file written: ") +
               BenchTable::figure(median(whole), QStringLiteral("ms")) +
               QStringLiteral("; CPU time of the step, first: %1, warm: %2")
                   .arg(BenchTable::figure(median(firstCpu), QStringLiteral("ms")),
                        BenchTable::figure(median(warmCpu), QStringLiteral("ms")));
    BenchTable::add(row);
}
