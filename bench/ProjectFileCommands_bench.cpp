// Opening and saving a project through the whole path (chain compile, tree
// records, tree rebuild, chain decode), warm (the same process again and
// again) and fresh (the first time in a new process, as a user meets it),
// at 100, 1,000, 5,000 and 10,000 devices of 3 KiB with three copies.
// Targets: both grow linearly (10,000 devices within 11 times 1,000, warm
// and fresh); a fresh open of 1,000 devices under 150 ms with its peak
// memory within twice the file's bytes.
#include "BenchProjects.h"
#include "FreshProcess.h"
#include "RunRecord.h"

#include "app/shell/MainFrm.h"
#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileCommands.h"
#include "editor/settings/AppSettings.h"
#include "workspace/Workspace.h"

#include "../tests/support/FakeFilePrompts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The ratio to the same measure at 1,000 devices, when this run has it.
void reportGrowth(benchmark::State& state, const QString& measure, double secondsPerRun) {
    const int devices = int(state.range(0));
    RunRecord::put(measure + QString::number(devices), secondsPerRun);
    if (devices == 1000)
        return;
    if (const auto thousand = RunRecord::get(measure + QStringLiteral("1000")))
        state.counters["vs_1000"] = secondsPerRun / *thousand;
}

void measureWarm(benchmark::State& state, bool save) {
    const BenchProject& p = benchProject(int(state.range(0)));
    if (!p.ok) {
        state.SkipWithError("the project could not be made");
        return;
    }
    Project project;
    project.store().setDevicesDir(p.devicesDir);
    AppSettings settings;
    FakeFilePrompts prompts;
    ProjectFileCommands commands(project, settings, prompts);
    if (!commands.openFile(p.file)) {
        state.SkipWithError("open failed");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool done = save ? commands.SaveProject(false) : commands.openFile(p.file);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!done || project.deviceCount() != state.range(0)) {
            state.SkipWithError(save ? "save failed" : "open failed");
            return;
        }
    }
    state.SetComplexityN(state.range(0));
    state.counters["file_MB"] = double(p.bytes) / 1e6;
    reportGrowth(state, save ? QStringLiteral("save") : QStringLiteral("open"),
                 total / double(state.iterations()));
}

void BM_OpenProject(benchmark::State& state) {
    measureWarm(state, false);
}
void BM_SaveProject(benchmark::State& state) {
    measureWarm(state, true);
}
BENCHMARK(BM_OpenProject)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->MinTime(2) // several runs even of the largest: one busy moment moves two
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProject)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->MinTime(2) // several runs even of the largest: one busy moment moves two
    ->Unit(benchmark::kMillisecond);

// Each iteration is a new process that opens (or opens, then saves) the
// project once; only that one step is timed.
void measureFresh(benchmark::State& state, const char* task) {
    const BenchProject& p = benchProject(int(state.range(0)));
    if (!p.ok) {
        state.SkipWithError("the project could not be made");
        return;
    }
    const std::optional<FreshRuns> runs =
        measureFreshRuns(state, {QLatin1String(task), p.devicesDir, p.file});
    if (!runs)
        return;
    state.SetComplexityN(state.range(0));
    state.counters["peak_vs_file"] = runs->peakGrowthBytes / double(p.bytes);
    reportGrowth(state, QLatin1String(task) + QStringLiteral("-fresh"), runs->meanSeconds);
}

void BM_OpenProjectFresh(benchmark::State& state) {
    measureFresh(state, "open");
}
void BM_SaveProjectFresh(benchmark::State& state) {
    measureFresh(state, "save");
}
BENCHMARK(BM_OpenProjectFresh)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(5)
    ->UseManualTime()
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProjectFresh)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(5)
    ->UseManualTime()
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The same open in the shown main window, whose tree view shows the result.
void BM_OpenProjectInWindow(benchmark::State& state) {
    const BenchProject& p = benchProject(int(state.range(0)));
    Workspace workspace;
    workspace.setDevicesDir(p.devicesDir);
    Project& project = workspace.project();
    FakeFilePrompts prompts;
    TMainFrm frm(workspace);
    frm.projectFile().setPrompts(prompts);
    frm.show();
    for (auto _ : state) {
        if (!frm.projectFile().openFile(p.file) || project.deviceCount() != state.range(0)) {
            state.SkipWithError("open failed");
            return;
        }
        QApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenProjectInWindow)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Start-up as a user meets it, in a new process: with an empty devices
// folder, and with 500 definitions with icons up to the first Add click,
// which reads every definition and icon for the add-device dialog.
// Target: the second within 1.5 times the first.
void BM_StartUpFresh(benchmark::State& state) {
    const int definitions = int(state.range(0));
    const bool add = definitions > 0;
    const QString folder = benchDevicesFolder(definitions);
    double total = 0;
    for (auto _ : state) {
        const FreshResult r =
            runFresh({add ? QStringLiteral("startup-add") : QStringLiteral("startup"), folder});
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.error));
            return;
        }
        state.SetIterationTime(r.seconds);
        total += r.seconds;
    }
    const double perRun = total / double(state.iterations());
    if (!add)
        RunRecord::put(QStringLiteral("startup-empty"), perRun);
    else if (const auto empty = RunRecord::get(QStringLiteral("startup-empty")))
        state.counters["vs_empty_startup"] = perRun / *empty;
}
BENCHMARK(BM_StartUpFresh)
    ->ArgName("definitions_then_Add")
    ->Arg(0)
    ->Arg(500)
    ->Iterations(15) // a start-up is short: one busy moment on the machine moves five
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
