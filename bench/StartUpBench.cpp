// Start-up and open as a user meets them, each run a new process timed from
// just before it starts to the main window's first frame (the program's own
// start-up with its settings and devices folder from the environment):
// - start-up against a bare Qt main window of the same size: at most 1.5 times;
// - Ovira started with a project of 1,000 sample-shaped devices, the window
//   and its tree shown: at most 1.5 times start-up alone; with 10,000
//   devices: within 1.2 times what the 1,000 devices' open predicts linearly;
// - the memory of that open at most twice the file's bytes, at both sizes:
//   the peak resident memory from before the project is read until the
//   open has returned (the project and its tree, before any is drawn);
// - with 500 definitions in the devices folder, the first Add click up to
//   the add-device dialog drawn: at most 1.5 times start-up alone.
// The runs of different kinds take turns, so a busy moment of the machine
// falls on all alike; each figure is the median of its runs.
#include "BenchHome.h"
#include "BenchProjects.h"
#include "BenchTable.h"
#include "Median.h"
#include "ProbeRun.h"

#include <QLocale>

#include <benchmark/benchmark.h>

#include <tuple>

#include <vector>

namespace {

constexpr double StartUpTarget = 1.5;
constexpr double OpenTarget = 1.5;
constexpr double LinearTarget = 1.2;
constexpr double MemoryTarget = 2.0;
constexpr double AddTarget = 1.5;

QString thousands(int n) {
    return QLocale(QLocale::English).toString(n);
}

struct Sizes {
    int small = 1000;
    int large = 10000;
};

void BM_StartUpAndOpen(benchmark::State& state) {
    const Sizes sizes;
    const BenchProject& small = sampleProject(sizes.small);
    const BenchProject& large = sampleProject(sizes.large);
    const BenchHome home(sampleDevicesFolder());
    const BenchHome library(benchDevicesFolder(500));
    // Once unmeasured: the window's size for the bare window, and every
    // program's pages read from the disk.
    const ProbeRun first = runProbe(home, QStringLiteral("startup"));
    if (!small.ok || !large.ok || !home.ok() || !library.ok() || !first.ok ||
        runBareWindow(home, first.width, first.height) < 0) {
        state.SkipWithError(qPrintable(QStringLiteral("no start-up: ") + first.error));
        return;
    }
    std::vector<double> bare, startUp, openSmall, openLarge, add, peakSmall, peakLarge, drawnSmall,
        drawnLarge, filesSmall, filesLarge;
    int run = 0;
    for (auto _ : state) {
        const ProbeRun ours = runProbe(home, QStringLiteral("startup"));
        const double floor = runBareWindow(home, first.width, first.height);
        const ProbeRun opened = runProbe(home, QStringLiteral("startup"), small.file);
        const ProbeRun added = runProbe(library, QStringLiteral("add"));
        if (!ours.ok || floor < 0 || !opened.ok || !added.ok || opened.devices != sizes.small ||
            opened.treeRows < 1) {
            state.SkipWithError(
                qPrintable(QStringLiteral("a start-up failed: ") + ours.error + opened.error + added.error));
            return;
        }
        startUp.push_back(ours.paintedMs);
        bare.push_back(floor);
        openSmall.push_back(opened.paintedMs);
        peakSmall.push_back(opened.openedBytes - opened.rssBytes);
        drawnSmall.push_back(opened.peakBytes - opened.rssBytes);
        filesSmall.push_back(opened.fileBytes);
        add.push_back(added.wholeMs);
        if (run++ % 3 == 0) { // the large open takes long: a third as many runs
            const ProbeRun big = runProbe(home, QStringLiteral("startup"), large.file);
            if (!big.ok || big.devices != sizes.large || big.treeRows < 1) {
                state.SkipWithError(qPrintable(QStringLiteral("the large open failed: ") + big.error));
                return;
            }
            openLarge.push_back(big.paintedMs);
            peakLarge.push_back(big.openedBytes - big.rssBytes);
            drawnLarge.push_back(big.peakBytes - big.rssBytes);
            filesLarge.push_back(big.fileBytes);
        }
        state.SetIterationTime(ours.paintedMs / 1000);
    }
    const double s = median(startUp), o1 = median(openSmall), o10 = median(openLarge);
    state.counters["startup_ms"] = s;
    state.counters["bare_window_ms"] = median(bare);
    state.counters["open_1000_ms"] = o1;
    state.counters["open_10000_ms"] = o10;
    state.counters["add_500_ms"] = median(add);
    using BenchTable::compare;
    BenchTable::add(compare(QStringLiteral("start-up to the main window drawn"), s, median(bare),
                            QStringLiteral("ms"), QStringLiteral("bare Qt main window"), StartUpTarget));
    BenchTable::add(
        compare(QStringLiteral("start-up with %1 devices, tree shown").arg(thousands(sizes.small)), o1, s,
                QStringLiteral("ms"), QStringLiteral("start-up alone"), OpenTarget));
    const double linear = s + double(sizes.large) / sizes.small * (o1 - s);
    BenchTable::add(
        compare(QStringLiteral("start-up with %1 devices, tree shown").arg(thousands(sizes.large)), o10,
                linear, QStringLiteral("ms"),
                QStringLiteral("linear from %1 devices").arg(thousands(sizes.small)), LinearTarget));
    for (const auto& [project, peaks, drawn, files] :
         {std::tuple{&small, &peakSmall, &drawnSmall, &filesSmall},
          std::tuple{&large, &peakLarge, &drawnLarge, &filesLarge}}) {
        BenchTable::Row row = compare(QStringLiteral("memory of the open, %1 devices")
                                          .arg(thousands(project == &small ? sizes.small : sizes.large)),
                                      median(*peaks) / 1e6, double(project->bytes) / 1e6,
                                      QStringLiteral("MB"), QStringLiteral("the file's bytes"), MemoryTarget);
        row.note = QStringLiteral("peak resident growth until the open returned, of it %1 pages of the "
                                  "program's and libraries' files first run by the open; until the window "
                                  "with its tree was drawn: %2")
                       .arg(BenchTable::figure(median(*files) / 1e6, QStringLiteral("MB")),
                            BenchTable::figure(median(*drawn) / 1e6, QStringLiteral("MB")));
        BenchTable::add(row);
    }
    BenchTable::add(compare(QStringLiteral("start-up, 500 definitions, first Add drawn"), median(add), s,
                            QStringLiteral("ms"), QStringLiteral("start-up alone"), AddTarget));
}
BENCHMARK(BM_StartUpAndOpen)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
