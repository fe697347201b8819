// Opening and saving a project through the whole path (chain compile, tree
// records, tree rebuild, chain decode) again and again in one process, at
// 100, 1,000, 5,000 and 10,000 devices of 3 KiB with three copies: both grow
// linearly (10,000 devices within 11 times 1,000). The open as a user meets
// it, in a new process with the window shown, is in StartUpBench.cpp.
#include "BenchProjects.h"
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

} // namespace
