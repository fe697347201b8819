// The windows that show a project's texts, each text at its bound, timed in
// a new process as a user meets them: Ovira opens a project of three sample
// devices whose copy name, memo or a node name is at its bound, and then
// shows the project copies dialog (Ctrl+L), the project options (Ctrl+P)
// or selects the node. Target: each under a second, from the key or the
// selection to the frame drawn. The first frame of the main window with the
// project open is in each row's note.
#include "BenchHome.h"
#include "BenchProjects.h"
#include "BenchTable.h"
#include "Median.h"
#include "ProbeRun.h"

#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"
#include "editor/tree/ObjectTree.h"

#include <benchmark/benchmark.h>

#include <functional>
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

void BM_TextAtItsBound(benchmark::State& state) {
    const Case& c = cases()[std::size_t(state.range(0))];
    const BenchProject project =
        changedSampleProject(QStringLiteral("Bound%1").arg(state.range(0)), c.change);
    BenchHome home(sampleDevicesFolder());
    if (!project.ok || !home.ok()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    std::vector<double> steps, painted;
    for (auto _ : state) {
        const ProbeRun run =
            runProbe(home, QLatin1String(c.task), project.file, home.file(QStringLiteral("out")));
        if (!run.ok || run.devices != 3) {
            state.SkipWithError(qPrintable(QStringLiteral("the run failed: ") + run.error));
            return;
        }
        steps.push_back(run.stepMs);
        painted.push_back(run.paintedMs);
        state.SetIterationTime(run.stepMs / 1000);
    }
    state.counters["opened_ms"] = median(painted);
    BenchTable::Row row = BenchTable::belowLimit(QLatin1String(c.road) + QStringLiteral(" (new process)"),
                                                 median(steps), LimitMs, QStringLiteral("ms"));
    row.note = QStringLiteral("the project file %1; the main window's first frame with it open, from before "
                              "the process started: %2")
                   .arg(BenchTable::figure(double(project.bytes) / 1e6, QStringLiteral("MB")),
                        BenchTable::figure(median(painted), QStringLiteral("ms")));
    BenchTable::add(row);
}
BENCHMARK(BM_TextAtItsBound)
    ->DenseRange(0, 5)
    ->ArgName("case")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
