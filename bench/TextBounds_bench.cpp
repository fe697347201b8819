// The windows that show a project's texts, timed in a new process as a user
// meets them: Ovira opens a project of three sample devices whose copy name,
// memo or a node name is at its editor's bound, or a project file as large
// as a project file may be whose bytes are almost all copy names, group
// names or memo, and then shows the project copies dialog (Ctrl+L), the
// project options (Ctrl+P) or selects the node of the longest name. Target:
// each under a second, from the key or the selection to the frame drawn,
// and the copies dialog growing no faster than the number of copies. The
// first frame of the main window with the project open is in each row's
// note.
#include "BenchHome.h"
#include "BenchProjects.h"
#include "BenchTable.h"
#include "CapProjects.h"
#include "Growth.h"
#include "Median.h"
#include "ProbeRun.h"

#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"
#include "editor/projectfile/ProjectFileData.h"
#include "editor/tree/ObjectTree.h"

#include <QFile>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr double LimitMs = 1000;

// A memo at its bound in length (or, with lines of one character, in lines)
// whose lines are `lineLength` characters long, the last one what is left.
QString memoAtBound(qsizetype lineLength) {
    const TextBound& bound = ProjectMemoBound;
    const QString line = QString(lineLength, QLatin1Char('m')) + QStringLiteral("\r\n");
    if (lineLength == 1)
        return line.repeated(bound.Lines);
    QString memo = line.repeated(bound.Length / line.size());
    return memo + QString(bound.Length - memo.size(), QLatin1Char('e'));
}

// A name of `length` characters, as words.
QString nameOf(qsizetype length) {
    const QString word = QStringLiteral("Kitchen ");
    return word.repeated(length / word.size() + 1).left(length);
}

void renameFirst(Project& project, int level) {
    ObjectTree& tree = project.tree();
    for (const NodeId node : tree.preOrder()) {
        if (tree.level(node) == level) {
            tree.setText(node, nameOf(NodeTextBound));
            return;
        }
    }
}

struct Case {
    const char* road;
    const char* task;
    std::function<void(Project&)> change;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"project copies dialog, the active copy's name at its bound", "copies",
         [](Project& p) {
             p.renameCopy(p.copies().activeCopy(), nameOf(CopyNameBound));
         }},
        {"project options, the memo at its bound in lines of a hundred characters", "options",
         [](Project& p) {
             p.setMemo(memoAtBound(100));
         }},
        {"project options, the memo at its bound in lines", "options",
         [](Project& p) {
             p.setMemo(memoAtBound(1));
         }},
        {"project options, the memo at its bound in its longest lines", "options",
         [](Project& p) {
             p.setMemo(memoAtBound(ProjectMemoBound.LineLength));
         }},
        {"object tree, selecting a group whose name is at its bound", "select",
         [](Project& p) {
             renameFirst(p, 0);
         }},
        {"object tree, selecting a device whose name is at its bound", "select",
         [](Project& p) {
             renameFirst(p, 2);
         }},
    };
    return all;
}

struct Timed {
    double stepMs = 0;
    double paintedMs = 0;
};

// Runs `task` in a new process on `project` once per iteration: the median
// step, and the median first frame of the main window with it open. Nothing
// when a run failed (the state says why).
std::optional<Timed> timeInNewProcesses(benchmark::State& state, const BenchProject& project,
                                        const char* task) {
    BenchHome home(sampleDevicesFolder());
    if (!project.ok || !home.ok()) {
        state.SkipWithError("the project could not be made");
        return std::nullopt;
    }
    std::vector<double> steps, painted;
    for (auto _ : state) {
        const ProbeRun run =
            runProbe(home, QLatin1String(task), project.file, home.file(QStringLiteral("out")));
        // The project was opened whole: its three devices are there.
        if (!run.ok || run.devices != 3) {
            state.SkipWithError(qPrintable(QStringLiteral("the run failed: ") + run.error));
            return std::nullopt;
        }
        steps.push_back(run.stepMs);
        painted.push_back(run.paintedMs);
        state.SetIterationTime(run.stepMs / 1000);
    }
    state.counters["opened_ms"] = median(painted);
    return Timed{median(steps), median(painted)};
}

void addRow(const QString& road, const BenchProject& project, const Timed& timed) {
    BenchTable::Row row = BenchTable::belowLimit(road + QStringLiteral(" (new process)"), timed.stepMs,
                                                 LimitMs, QStringLiteral("ms"));
    row.note = QStringLiteral("the project file %1; the main window's first frame with it open, from before "
                              "the process started: %2")
                   .arg(BenchTable::figure(double(project.bytes) / 1e6, QStringLiteral("MB")),
                        BenchTable::figure(timed.paintedMs, QStringLiteral("ms")));
    BenchTable::add(row);
}

void BM_TextAtItsBound(benchmark::State& state) {
    const Case& c = cases()[std::size_t(state.range(0))];
    const BenchProject project =
        changedSampleProject(QStringLiteral("Bound%1").arg(state.range(0)), c.change);
    if (const auto timed = timeInNewProcesses(state, project, c.task))
        addRow(QLatin1String(c.road), project, *timed);
}
BENCHMARK(BM_TextAtItsBound)
    ->DenseRange(0, 5)
    ->ArgName("case")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Files as large as a project file may be, almost all one kind of text.
struct CapCase {
    const char* road; // %1: the length of each text
    const char* task;
    CapShape shape;
};

const std::vector<CapCase>& capCases() {
    using Kind = CapShape::Kind;
    // Lines of a hundred characters and their breaks fill the file.
    constexpr qint64 hundreds = ProjectFileFormat::MaxFileSize / 204 - 64;
    static const std::vector<CapCase> all = {
        {"project copies dialog, 65,535 copies named with %1 characters each, a file of the largest size",
         "copies",
         {Kind::Copies, ProjectFileFormat::MaxCopies}},
        {"project copies dialog, the active copy named with %1 characters, a file of the largest size",
         "copies",
         {Kind::Copies, 1}},
        {"object tree, selecting a group named with %1 characters, a file of the largest size",
         "select",
         {Kind::Groups, 1}},
        {"object tree, selecting one of 100,000 groups named with %1 characters each, a file of the largest "
         "size",
         "select",
         {Kind::Groups, 100'000}},
        {"project options, a memo of one line of %1 characters, a file of the largest size",
         "options",
         {Kind::MemoLines, 1}},
        {"project options, a memo of lines of %1 characters, a file of the largest size",
         "options",
         {Kind::MemoLines, hundreds, 100}},
    };
    return all;
}

void BM_TextAtTheFileCap(benchmark::State& state) {
    const CapCase& c = capCases()[std::size_t(state.range(0))];
    qint64 length = 0;
    const BenchProject project = capProject(QStringLiteral("Cap%1").arg(state.range(0)), c.shape, &length);
    const auto timed = timeInNewProcesses(state, project, c.task);
    QFile::remove(project.file);
    if (timed)
        addRow(QString::fromLatin1(c.road).arg(QLocale(QLocale::English).toString(length)), project, *timed);
}
BENCHMARK(BM_TextAtTheFileCap)
    ->DenseRange(0, 5)
    ->ArgName("case")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The copies dialog over the number of copies, each named with the bound's
// 4,096 characters: the sizes at which the list, measuring every name, took
// 1.5 and 4 to 11 seconds.
std::map<qint64, double>& copiesDialogTimes() {
    static std::map<qint64, double> times;
    return times;
}

void BM_CopiesDialogGrowth(benchmark::State& state) {
    const qint64 copies = state.range(0);
    const CapShape shape{CapShape::Kind::Copies, copies, CopyNameBound};
    const BenchProject project = capProject(QStringLiteral("Copies%1").arg(copies), shape);
    const auto timed = timeInNewProcesses(state, project, "copies");
    QFile::remove(project.file);
    if (!timed)
        return;
    const QLocale english(QLocale::English);
    addRow(QStringLiteral("project copies dialog, %1 copies named with 4,096 characters each")
               .arg(english.toString(copies)),
           project, *timed);
    std::map<qint64, double>& times = copiesDialogTimes();
    times[copies] = timed->stepMs;
    if (times.size() < 3)
        return;
    std::vector<std::pair<double, double>> points;
    QStringList sizes;
    for (const auto& [n, ms] : times) {
        points.emplace_back(double(n), ms);
        sizes << english.toString(n);
    }
    BenchTable::add(growthRow(QStringLiteral("project copies dialog over the number of copies (new process)"),
                              points, sizes.join(QStringLiteral(", ")) + QStringLiteral(" copies")));
}
BENCHMARK(BM_CopiesDialogGrowth)
    ->Arg(2'000)
    ->Arg(5'000)
    ->Arg(20'000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
