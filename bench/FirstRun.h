#pragma once

// A step as a user meets it the first time: Ovira started in a new process
// with a project, its window drawn, then the step (ovira-bench-probe's task),
// each iteration a new process; against the same step in this process once
// it has run (warm), measured beside each new process so that a busy moment
// of the machine falls on both. Adds the table's row.
#include <QString>

#include <benchmark/benchmark.h>

#include <functional>

class BenchHome;

// `task` on `project` in new processes; every run must write `expectedBytes`
// (that `warmStep` wrote too). `warmStep` runs the step in this process and
// says whether it did its work. The row's ratio is the median of each first
// run over the warm runs beside it, against `target`.
void measureFirstRun(benchmark::State& state, const BenchHome& home, const QString& task,
                     const QString& project, const std::function<bool()>& warmStep,
                     const std::function<qint64()>& expectedBytes, const QString& road, double target,
                     const QString& note = {});
