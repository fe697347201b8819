#pragma once

// Measurements taken in a new process of this benchmark program: what a user
// meets the first time, with nothing warmed up or cached but the disk's pages.
// The program runs itself with "--fresh" and a task; the task times its one
// step and prints the result.
#include <QString>
#include <QStringList>

#include <optional>

namespace benchmark {
class State;
}

struct FreshResult {
    bool ok = false;
    double seconds = 0;         // the measured step
    double peakGrowthBytes = 0; // the peak resident memory during the step above what was resident before it
    QString error;
};

// Runs `task` (its name and arguments) in a new process and waits for it.
FreshResult runFresh(const QStringList& task);

// Runs `task` fresh once per iteration of `state`, each run's time the
// iteration's own. The mean time and the highest peak growth; none when a
// run failed, which skips the benchmark with its error.
struct FreshRuns {
    double meanSeconds = 0;
    double peakGrowthBytes = 0;
};
std::optional<FreshRuns> measureFreshRuns(benchmark::State& state, const QStringList& task);

// In the new process: the task named after "--fresh". Returns the exit code.
int runFreshTask(int argc, char** argv);
