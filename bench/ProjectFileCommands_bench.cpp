// Targets: opening or saving a project of 1,000 devices of a few KiB each
// with three copies, through the whole path (chain compile, tree records,
// tree rebuild, chain decode), takes under a second and grows linearly; the
// main window starts with 500 definitions in the devices folder within 1.5
// times the start with an empty folder.
#include "editor/mainwindow/ui/MainFrm.h"
#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileCommands.h"
#include "editor/settings/AppSettings.h"
#include "workspace/Workspace.h"

#include "../tests/support/FakeFilePrompts.h"
#include "../tests/support/GeneratedProject.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A 3 KiB device with sixteen events, sub-items with nested entries and
// push buttons, and properties.
QByteArray definition() {
    QStringList lines = {"[General]", "EEPROMSize=3072", "IDStartWord=B001",
                         "SubItems=Main[G],Inputs[I], Input 1[I], Input 2[I],Outputs[O],Keys[I]"};
    lines << "[Events]"
          << "Count=16";
    for (int e = 0; e < 16; ++e)
        lines << QStringLiteral("Evnt%1CAdr=%2").arg(e).arg(9 + 2 * e)
              << QStringLiteral("Evnt%1Name=Event %1").arg(e)
              << QStringLiteral("Evnt%1Rel2=%2").arg(e).arg(e % 2 ? 2 : 3);
    lines << "[Properties]"
          << "Count=8";
    for (int p = 0; p < 8; ++p)
        lines << QStringLiteral("Prp%1SAdr=%2|2").arg(p).arg(41 + 2 * p)
              << QStringLiteral("Prp%1DefV=%1").arg(p) << QStringLiteral("Prp%1Rel2=0").arg(p)
              << QStringLiteral("Prp%1Name=Setting %1").arg(p);
    lines << "[PushButtons]"
          << "Count=4";
    for (int b = 0; b < 4; ++b)
        lines << QStringLiteral("Btn%1DAdr=%2").arg(b).arg(60 + 20 * b)
              << QStringLiteral("Btn%1NameSize=16").arg(b) << QStringLiteral("Btn%1Rel2=5").arg(b);
    return lines.join('\n').toUtf8();
}

bool writeDefinition(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(definition()) > 0;
}

struct SavedProject {
    QTemporaryDir dir;
    Project project;
    AppSettings settings;
    FakeFilePrompts prompts;
    ProjectFileCommands commands{project, settings, prompts};
    QString file;

    explicit SavedProject(int devices) {
        writeDefinition(dir.filePath("Panel.ini"));
        project.store().setDevicesDir(dir.path() + '/');
        GeneratedProjectShape shape;
        shape.types = {QStringLiteral("Panel")};
        shape.devices = devices;
        shape.copies = 3;
        buildGeneratedProject(project, prompts, shape);
        file = dir.filePath("Large.ovp");
        prompts.saveFile = file;
        commands.SaveProject(false);
    }
};

void BM_SaveProject(benchmark::State& state) {
    SavedProject saved(int(state.range(0)));
    for (auto _ : state) {
        if (!saved.commands.SaveProject(false))
            state.SkipWithError("save failed");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveProject)->Arg(100)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State& state) {
    SavedProject saved(int(state.range(0)));
    for (auto _ : state) {
        if (!saved.commands.openFile(saved.file) || saved.project.deviceCount() != state.range(0))
            state.SkipWithError("open failed");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenProject)->Arg(100)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// The same open in the shown main window, whose tree view follows every
// node that the rebuild adds.
void BM_OpenProjectInWindow(benchmark::State& state) {
    SavedProject saved(int(state.range(0)));
    Workspace workspace;
    Project& project = workspace.project();
    workspace.setDevicesDir(saved.dir.path() + '/');
    TMainFrm frm(workspace);
    frm.projectFile().setPrompts(saved.prompts);
    frm.show();
    for (auto _ : state) {
        if (!frm.projectFile().openFile(saved.file) || project.deviceCount() != state.range(0))
            state.SkipWithError("open failed");
        QApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenProjectInWindow)
    ->Arg(100)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_StartUp(benchmark::State& state) {
    QTemporaryDir devices;
    for (int i = 0; i < state.range(0); ++i)
        writeDefinition(devices.filePath(QStringLiteral("Type%1.ini").arg(i)));
    for (auto _ : state) {
        Workspace workspace;
        workspace.setDevicesDir(devices.path() + '/');
        TMainFrm frm(workspace);
        frm.BeforeAppRun({QStringLiteral("ovira")});
        frm.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StartUp)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
