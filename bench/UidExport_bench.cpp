// Target: a raw script of 28 tiles with 10 groups of 500 buttons each and
// every hardware slot filled exports in under 100 ms, and twice the buttons
// take at most 2.2 times as long; the first export in a new process takes
// at most twice a warm one. The floor is the least any exporter does
// with such a script: each line cut at its first "|", the pieces joined with
// CR LF and encoded as UTF-8 once.
#include "BenchHome.h"
#include "BenchProjects.h"
#include "FirstRun.h"

#include "common/WholeFile.h"
#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileCommands.h"
#include "editor/settings/AppSettings.h"
#include "panelui/export/UidExport.h"
#include "panelui/script/RawScript.h"
#include "panelui/script/ScriptLayout.h"
#include "workspace/Workspace.h"

#include "../tests/support/FakeFilePrompts.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int ButtonsPerPage = 20;
constexpr double FirstTarget = 2.0;

// All ten button groups and every hardware module among the 28 tiles.
const QString Tiles = QStringLiteral("RmsSnsHtgClgLgtCrtDorIrgOtrSftMscWF1RC1ScnPhnPctSysLanAbtAImTmg"
                                     "                     ");

struct Script {
    RawScript raw;
    int outputLines = 0; // what a correct panel-format export holds
};

Script makeScript(int buttonsPerGroup) {
    Script s;
    QStringList lines{QStringLiteral("Contact#Company"),
                      Tiles.left(ScriptLayout::TileCount * 3),
                      QStringLiteral(">AmplifierRelay:0A0B0C0A01|0A0B0C0C01|0A0B0C85-RLST 01"),
                      QStringLiteral(">MusicPlayer:0A0B0D"),
                      QStringLiteral(">ScenarioEditor:0A0B0E"),
                      QStringLiteral(">WiFiModule:0A0B0F"),
                      QStringLiteral(">GSMModule:0A0B10|0000AABBCCDD"),
                      QStringLiteral(">RemoteControl1:0A0B11"),
                      QStringLiteral(">RemoteControl1+:0A0B12")};
    int blockLines = 0;
    for (const ScriptLayout::ButtonGroup& group : ScriptLayout::ButtonGroups) {
        lines << QLatin1String(group.startWord);
        for (int b = 0; b < buttonsPerGroup; ++b) {
            if (b > 0 && b % ButtonsPerPage == 0) {
                lines << ScriptLayout::PageWord;
                ++blockLines;
            }
            const QString n = QString::number(b % 200, 16).rightJustified(2, QLatin1Char('0')).toUpper();
            lines << QStringLiteral("6162,0A0B%1,,0C0D%1,,,,,0E0F%1;0E0F%1:Button %2|0C0D%185-CPSS 01,02|"
                                    "<Var%2>-SHSV 1|0c0d%1-PAGE")
                         .arg(n)
                         .arg(b);
        }
        lines << ScriptLayout::endWord(QLatin1String(group.startWord));
        blockLines += buttonsPerGroup + 2;
    }
    lines << ScriptLayout::RemoteStart;
    for (int e = 0; e < 50; ++e)
        lines << (e == 25 ? ScriptLayout::PageWord : QStringLiteral("Event %1").arg(e));
    lines << ScriptLayout::RemoteEnd;
    s.raw = RawScript::fromText(lines.join(RawScript::LineBreak));
    const int buttons = 10 * buttonsPerGroup;
    const int pages = 10 * ((buttonsPerGroup + ButtonsPerPage - 1) / ButtonsPerPage);
    const int execute = 2 + 17 + 3 + 4 + 4 + 1 + pages;
    const int listen = 2 * buttons + 1 + 2 + 2 + 2 + 2;
    s.outputLines = 3 + blockLines + 52 + (execute + 2) + (listen + 2) + 1;
    return s;
}

const Script& scriptOf(int buttonsPerGroup) {
    static std::map<int, Script> scripts;
    auto it = scripts.find(buttonsPerGroup);
    if (it == scripts.end())
        it = scripts.emplace(buttonsPerGroup, makeScript(buttonsPerGroup)).first;
    return it->second;
}

const UidExportOptions Panel{UidFormat::Lumeno44, true, 861};

bool checkExport(const Script& s, const UidExport& result) {
    return result.macros.isEmpty() && result.bytes.startsWith("\xEF\xBB\xBFtessivo Lumeno44UI\r\n") &&
           result.bytes.count("\r\n") == s.outputLines;
}

void sizes(benchmark::internal::Benchmark* b) {
    for (const int buttons : {250, 500, 1000, 2000})
        b->Arg(buttons);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// The first export in a new process, as the user meets it: Ovira started
// with a project (100 sample devices) holding the script, its window drawn,
// then the export as its button makes it, the file written; against the same
// export in this process once it has run (warm). Target: at most 2 times.
void BM_UidExportFirstInNewProcess(benchmark::State& state) {
    const Script& s = scriptOf(int(state.range(0)));
    const BenchProject& p = sampleProject(100, s.raw.text());
    const BenchHome home(sampleDevicesFolder());
    Workspace workspace;
    workspace.setDevicesDir(p.devicesDir);
    AppSettings settings;
    FakeFilePrompts prompts;
    ProjectFileCommands commands(workspace.project(), settings, prompts);
    if (!p.ok || !home.ok() || !commands.openFile(p.file)) {
        state.SkipWithError("the project could not be made");
        return;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("warm.uid"));
    // As the export button does it: the script from the project, the file
    // written as it is made.
    const UiMaker& maker = workspace.uiMaker();
    const UidExportOptions options{UidFormat::Lumeno44, true, maker.addGetChecks()};
    auto exportOnce = [&] {
        const UidFileExport result = exportUidToFile(maker.project(), options, file);
        return result.error.isEmpty() && result.macros.isEmpty();
    };
    // Once beforehand, its file checked whole; each run after must write as many bytes.
    QFile written(file);
    if (!exportOnce() || !written.open(QIODevice::ReadOnly) || !checkExport(s, {written.readAll(), {}})) {
        state.SkipWithError("the export is wrong or was not written");
        return;
    }
    const qint64 bytes = written.size();
    written.close();
    measureFirstRun(
        state, home, QStringLiteral("export"), p.file,
        [&] { return exportOnce() && QFileInfo(file).size() == bytes; }, [&] { return bytes; },
        QStringLiteral("user-interface export, first in a new process"), FirstTarget,
        QStringLiteral("%1 buttons").arg(10 * state.range(0)));
}
BENCHMARK(BM_UidExportFirstInNewProcess)
    ->Arg(500)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_UidExportWritten(benchmark::State& state) {
    const Script& s = scriptOf(int(state.range(0)));
    const Project project;
    QTemporaryDir dir;
    for (auto _ : state) {
        const UidExport result = exportUid(s.raw, project, Panel);
        if (!checkExport(s, result) || !writeWholeFile(dir.filePath("home.uid"), result.bytes).isEmpty())
            state.SkipWithError("the export is wrong or was not written");
    }
}
BENCHMARK(BM_UidExportWritten)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_UidExport(benchmark::State& state) {
    const Script& s = scriptOf(int(state.range(0)));
    const Project project;
    for (auto _ : state) {
        const UidExport result = exportUid(s.raw, project, Panel);
        if (!checkExport(s, result))
            state.SkipWithError("the export is wrong");
        benchmark::DoNotOptimize(result.bytes.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UidExport)->Apply(sizes);

void BM_UidExportFloor(benchmark::State& state) {
    const Script& s = scriptOf(int(state.range(0)));
    for (auto _ : state) {
        QString text;
        for (const QString& line : s.raw.lines()) {
            const qsizetype bar = line.indexOf(QLatin1Char('|'));
            text += QStringView(line).left(bar < 0 ? line.size() : bar);
            text += RawScript::LineBreak;
        }
        const QByteArray bytes = text.toUtf8();
        if (bytes.count("\r\n") != s.raw.count())
            state.SkipWithError("lines missing");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UidExportFloor)->Apply(sizes);

} // namespace
