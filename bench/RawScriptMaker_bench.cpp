// Opening the user-interface maker on a project whose raw script is at its
// bound and showing the Raw Script tab, painted: fresh (a new process, as a
// user meets it) and warm, for the three shapes that reach each part of the
// bound (button lines up to its 4 Mi characters, short lines up to its 64 Ki
// lines, lines of its longest 8 Ki characters up to its length), at none, a
// quarter, half and all of it. Targets: a fresh open under 1 s with the
// memory that the script adds to the maker's own (its peak over the empty
// script's) under 10 times the characters of the bound, and linear growth.
// The floor is a bare plain text edit of the toolkit given the same text,
// shown and painted. The table's rows, per shape: the first open at the
// bound against the limit, the memory the script adds against the bound's
// characters, and the warm open's growth fitted over a quarter, half and
// all of the bound.
#include "BenchTable.h"
#include "FreshProcess.h"
#include "Growth.h"
#include "MakerScripts.h"
#include "RunRecord.h"

#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"
#include "workspace/Workspace.h"

#include <QTemporaryDir>

#include <optional>

#include <benchmark/benchmark.h>

namespace {

constexpr double LimitMs = 1000;    // the longest a user may wait on the maker
constexpr double MemoryTarget = 10; // the script's memory under this many bytes a character of the bound

QString shapeName(const benchmark::State& state) {
    static const char* const names[] = {"button lines", "short lines", "long lines"};
    return QLatin1String(names[state.range(0)]);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (const int shape : {int(ScriptShape::Buttons), int(ScriptShape::Short), int(ScriptShape::Long)})
        for (const int quarters : {0, 1, 2, 4})
            b->Args({shape, quarters});
    b->ArgNames({"shape", "quarters"})->Unit(benchmark::kMillisecond);
}

QString key(const char* measure, const benchmark::State& state, int quarters) {
    static const char* const shapes[] = {"buttons", "short", "long"};
    return QStringLiteral("maker-%1-%2-%3")
        .arg(QLatin1String(measure), QLatin1String(shapes[state.range(0)]))
        .arg(quarters);
}

// The time, and its ratio to the same measure at half the size when this run has it.
void record(benchmark::State& state, const char* measure, double secondsPerRun) {
    const int quarters = int(state.range(1));
    RunRecord::put(key(measure, state, quarters), secondsPerRun);
    if (const auto half = RunRecord::get(key(measure, state, quarters / 2)); half && quarters >= 2)
        state.counters["vs_half"] = secondsPerRun / *half;
}

void BM_MakerRawTabFresh(benchmark::State& state) {
    const auto shape = ScriptShape(state.range(0));
    const int quarters = int(state.range(1));
    int lines = 0;
    makerScript(shape, quarters, &lines);
    const QString file = makerScriptFile(shape, quarters);
    if (file.isEmpty()) {
        state.SkipWithError("the script could not be written");
        return;
    }
    const std::optional<FreshRuns> runs =
        measureFreshRuns(state, {QStringLiteral("maker"), QString::number(lines), file});
    if (!runs)
        return;
    // What the script adds to the maker's own memory, to be set against the
    // characters the bound allows.
    const double peak = runs->peakGrowthBytes;
    state.counters["peak_MB"] = peak / 1e6;
    RunRecord::put(key("fresh-peak", state, quarters), peak);
    const auto empty = RunRecord::get(key("fresh-peak", state, 0));
    if (empty && quarters > 0) {
        state.counters["script_MB"] = (peak - *empty) / 1e6;
        state.counters["script_vs_bound"] = (peak - *empty) / double(RawUiScriptBound.Length);
    }
    record(state, "fresh", runs->meanSeconds);
    if (quarters != 4)
        return;
    const QString atBound = QStringLiteral("maker's raw script at its bound, %1").arg(shapeName(state));
    BenchTable::Row row = BenchTable::belowLimit(atBound + QStringLiteral(", first (new process)"),
                                                 runs->meanSeconds * 1e3, LimitMs, QStringLiteral("ms"));
    row.note = QStringLiteral("%1 lines; the peak resident growth of the open: %2")
                   .arg(lines)
                   .arg(BenchTable::figure(peak / 1e6, QStringLiteral("MB")));
    BenchTable::add(row);
    if (empty) {
        BenchTable::Row memory = BenchTable::compare(
            atBound + QStringLiteral(", memory it adds"), (peak - *empty) / 1e6,
            double(RawUiScriptBound.Length) / 1e6, QStringLiteral("MB"),
            QStringLiteral("the bound's characters, a byte each"), MemoryTarget, BenchTable::Bound::Below);
        memory.note = QStringLiteral("the first open's peak over the same open of an empty script");
        BenchTable::add(memory);
    }
}
BENCHMARK(BM_MakerRawTabFresh)->Apply(sizes)->Iterations(3)->UseManualTime();

// Times `show` once per iteration; the mean, or none when it did not show
// `lines` lines.
template <typename Show> std::optional<double> timeShowing(benchmark::State& state, int lines, Show show) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int shown = show();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (shown != lines) {
            state.SkipWithError("the editor does not show the script");
            return std::nullopt;
        }
    }
    return total / double(state.iterations());
}

void BM_MakerRawTabFloor(benchmark::State& state) {
    int lines = 0;
    QString text = makerScript(ScriptShape(state.range(0)), int(state.range(1)), &lines);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (const auto perRun = timeShowing(state, lines, [&] { return showBareEditor(text); }))
        record(state, "floor", *perRun);
}
BENCHMARK(BM_MakerRawTabFloor)->Apply(sizes);

void BM_MakerRawTab(benchmark::State& state) {
    int lines = 0;
    const QString text = makerScript(ScriptShape(state.range(0)), int(state.range(1)), &lines);
    QTemporaryDir devices;
    Workspace workspace;
    workspace.setDevicesDir(devices.path() + QLatin1Char('/'));
    workspace.project().setRawUiScript(text);
    const auto perRun = timeShowing(state, lines, [&] { return openMakerOnRawTab(workspace); });
    if (!perRun)
        return;
    record(state, "warm", *perRun);
    const int quarters = int(state.range(1));
    const auto floor = RunRecord::get(key("floor", state, quarters));
    if (floor)
        state.counters["vs_floor"] = *perRun / *floor;
    if (quarters != 4)
        return;
    std::vector<std::pair<double, double>> points;
    for (const int q : {1, 2, 4}) {
        if (const auto seconds = RunRecord::get(key("warm", state, q)))
            points.emplace_back(q, *seconds);
    }
    if (points.size() != 3)
        return;
    BenchTable::Row row =
        growthRow(QStringLiteral("maker's raw script, %1, warm: growth").arg(shapeName(state)), points,
                  QStringLiteral("a quarter, half and all of the bound"));
    if (floor)
        row.note = QStringLiteral("at the bound %1, a bare QPlainTextEdit given the text %2")
                       .arg(BenchTable::figure(*perRun * 1e3, QStringLiteral("ms")),
                            BenchTable::figure(*floor * 1e3, QStringLiteral("ms")));
    BenchTable::add(row);
}
BENCHMARK(BM_MakerRawTab)->Apply(sizes);

} // namespace
