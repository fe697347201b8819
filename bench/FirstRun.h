#pragma once

// A step as a user meets it the first time: Ovira started in a new process
// with a project, its window drawn, then the step (ovira-bench-probe's task),
// each iteration a new process; against the same step in this process once
// it has run (warm). Adds the table's row.
#include <QString>

#include <benchmark/benchmark.h>

#include <functional>

class BenchHome;

// The median ms of `runs` runs of `step` (which says whether it did its
// work); negative when one failed.
double warmMs(const std::function<bool()>& step, int runs = 10);

// `task` on `project` in new processes; every run must write `expectedBytes`.
// The row compares the median first step with `warm` against `target`.
void measureFirstRun(benchmark::State& state, const BenchHome& home, const QString& task,
                     const QString& project, qint64 expectedBytes, double warm, const QString& road,
                     double target, const QString& note = {});
