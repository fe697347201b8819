// Target: the report of a 10,000-device project is written in under a
// second, and the work grows linearly (10,000 devices within 12 times the
// time of 1,000).
//
// The project is what a user builds: groups of ten subgroups of ten devices,
// each device with five sub-items (two of them inputs or outputs with a
// nested entry) and three copies. BM_Report repeats the warm path;
// BM_WriteBytesFloor writes the same bytes with a bare file write, the floor
// that no report can go below. BM_ReportFirstInNewProcess is the first
// report as a user meets it, in a new process: at most twice a warm one.
#include "BenchHome.h"
#include "BenchProjects.h"
#include "FirstRun.h"

#include "editor/project/DeviceFactory.h"
#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileCommands.h"
#include "editor/report/ProjectReport.h"
#include "editor/settings/AppSettings.h"
#include "editor/tree/ObjectCommands.h"

#include "../tests/editor/TreeTestSupport.h"
#include "../tests/support/FakeFilePrompts.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double FirstTarget = 2.0;

const QByteArray Definition = "[General]\nEEPROMSize=256\nIDStartWord=C0DE\n"
                              "SubItems=Relay[O], Extra[I],Main[G],Switch[I],Mode[C]\n";

struct ReportProject {
    Project project;
    ScriptedPrompts prompts;
    int taggedSubItems = 0;

    explicit ReportProject(int devices) {
        project.store().LoadDeviceIniFromBytes("Dimmer", Definition);
        project.library().insert("Dimmer", -1);
        ObjectCommands commands(project, prompts);
        DeviceFactory factory(project);
        ObjectTree& tree = project.tree();
        NodeId group = NoNode;
        NodeId subgroup = NoNode;
        for (int d = 0; d < devices; ++d) {
            if (d % 100 == 0) {
                group = commands.newGroup();
                tree.setText(group, QStringLiteral("Floor %1").arg(d / 100));
            }
            if (d % 10 == 0) {
                subgroup = commands.newSubgroup(group);
                tree.setText(subgroup, QStringLiteral("Room \u00e9 %1").arg(d / 10));
            }
            const int device = factory.createDevice("Dimmer", subgroup);
            tree.setText(project.device(device).TreeNode, QStringLiteral("Lamp; %1").arg(d));
        }
        taggedSubItems = 2 * devices; // Relay and Switch
        project.addCopy("Flat");
        project.addCopy("Shop");
        project.setMemo(QStringLiteral("Report benchmark\r\nthree copies"));
    }

    // Four header lines, a second memo line, and one line per group,
    // subgroup, device and tagged sub-item.
    qsizetype expectedLines() const {
        const int devices = project.deviceCount();
        return 5 + (devices + 99) / 100 + (devices + 9) / 10 + devices + taggedSubItems;
    }
};

void checkReport(benchmark::State& state, const ReportProject& built, const QString& file) {
    QFile written(file);
    if (!written.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no report written");
        return;
    }
    const QByteArray bytes = written.readAll();
    if (bytes.count("\r\n") != built.expectedLines())
        state.SkipWithError("the report lacks lines");
    state.counters["bytes"] = double(bytes.size());
}

void sizes(benchmark::internal::Benchmark* b) {
    for (const int devices : {1000, 3000, 10000})
        b->Arg(devices);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->UseRealTime();
}

// The first report in a new process, as the user meets it: Ovira started
// with a sample-shaped project, its window drawn, then the report as its
// button makes it, the file written; against the same report in this
// process once it has run (warm). Target: at most 2 times.
void BM_ReportFirstInNewProcess(benchmark::State& state) {
    const int devices = int(state.range(0));
    const BenchProject& p = sampleProject(devices);
    const BenchHome home(sampleDevicesFolder());
    Project project;
    project.store().setDevicesDir(p.devicesDir);
    AppSettings settings;
    FakeFilePrompts prompts;
    ProjectFileCommands commands(project, settings, prompts);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("warm.csv"));
    if (!p.ok || !home.ok() || !commands.openFile(p.file)) {
        state.SkipWithError("the project could not be made");
        return;
    }
    measureFirstRun(
        state, home, QStringLiteral("report"), p.file,
        [&] { return saveProjectReport(project, file).isEmpty(); }, [&] { return QFileInfo(file).size(); },
        QStringLiteral("report of %1 devices, first in a new process")
            .arg(QLocale(QLocale::English).toString(devices)),
        FirstTarget);
}
BENCHMARK(BM_ReportFirstInNewProcess)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_Report(benchmark::State& state) {
    QTemporaryDir dir;
    const ReportProject built(int(state.range(0)));
    const QString file = dir.filePath(QStringLiteral("warm.csv"));
    for (auto _ : state) {
        if (!saveProjectReport(built.project, file).isEmpty())
            state.SkipWithError("report failed");
    }
    checkReport(state, built, file);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Report)->Apply(sizes);

void BM_WriteBytesFloor(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray bytes = projectReport(ReportProject(int(state.range(0))).project);
    const QString file = dir.filePath(QStringLiteral("floor.csv"));
    for (auto _ : state) {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            state.SkipWithError("write failed");
    }
    state.counters["bytes"] = double(bytes.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteBytesFloor)->Apply(sizes);

} // namespace
