#include "FirstRun.h"

#include "BenchHome.h"
#include "BenchTable.h"
#include "Median.h"
#include "ProbeRun.h"

#include <QElapsedTimer>

#include <vector>

double warmMs(const std::function<bool()>& step, int runs) {
    if (!step()) // once unmeasured: now it is warm
        return -1;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (!step())
            return -1;
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return median(ms);
}

void measureFirstRun(benchmark::State& state, const BenchHome& home, const QString& task,
                     const QString& project, qint64 expectedBytes, double warm, const QString& road,
                     double target, const QString& note) {
    if (warm < 0 || expectedBytes < 0) {
        state.SkipWithError("the warm step failed");
        return;
    }
    std::vector<double> first, whole;
    for (auto _ : state) {
        const ProbeRun run = runProbe(home, task, project, home.file(QStringLiteral("first.out")));
        if (!run.ok || run.stepBytes != double(expectedBytes)) {
            state.SkipWithError(qPrintable(QStringLiteral("the first run failed: ") + run.error));
            return;
        }
        first.push_back(run.stepMs);
        whole.push_back(run.wholeMs);
        state.SetIterationTime(run.stepMs / 1000);
    }
    state.counters["warm_ms"] = warm;
    state.counters["whole_process_ms"] = median(whole);
    BenchTable::Row row = BenchTable::compare(road, median(first), warm, QStringLiteral("ms"),
                                              QStringLiteral("warm, in one process"), target);
    row.note = (note.isEmpty() ? QString() : note + QStringLiteral("; ")) +
               QStringLiteral("the whole process, from before it started to the file written: ") +
               BenchTable::figure(median(whole), QStringLiteral("ms"));
    BenchTable::add(row);
}
