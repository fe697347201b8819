// Showing a definition's property editors: selecting the sub-item of a device
// in the main window builds the type's panels and fills them, until the panel
// is painted. Warm (the window already made, panels built anew each time) and
// first (in a new process), for 1,024, 2,048 and 4,096 properties with short
// and with long names, growth fitted over the three sizes. The floor is a
// plain Qt program of this file: as many label and edit rows made in a
// scrolled widget and painted, without project code.
//
// Then the worst freeze of the window while it shows crafted definitions
// (100 hostile formulas of four kinds, 300 memory bombs, 4,096 looping
// formulas in a file of about 644 KiB, 4,096 plain and 4,096 long-named
// properties): the longest time its event loop did not run.
//
// Counters: properties; ms_per_1k_properties (flat when the growth is
// linear); vs_floor, the time over the floor's for the same count in the
// same run; worst_freeze_ms over the passes of a crafted case, with
// values_shown (fields showing a value), cut_short (the status line said
// the formulas were cut short) and file_kib (the definition's size).
//
// The table's rows: the first showing of 4,096 properties and the worst
// freeze of each crafted case against the limit of 1 s, and the warm
// showing's growth fitted over the three sizes.
#include "BenchTable.h"
#include "Growth.h"
#include "RunRecord.h"

#include "app/shell/MainFrm.h"
#include "editor/properties/ui/PropertyPanel.h"
#include "editor/properties/ui/PropertyPanelStack.h"
#include "editor/selection/ui/SelectionPanel.h"
#include "editor/tree/ObjectCommands.h"
#include "editor/tree/ui/ObjectTreePanel.h"
#include "workspace/Workspace.h"

#include "../tests/support/CraftedDefinitions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace {

// The file of 4,096 long-named properties stays just under the definitions'
// 4 MiB cap; smaller counts keep the same name length.
constexpr qsizetype LongNamedFile = 4 * 1024 * 1024 - 4096;
constexpr int LargestCount = 4096;
constexpr double LimitMs = 1000; // the longest a user may wait on a showing

QString names(bool longNames) {
    return longNames ? QStringLiteral("long names") : QStringLiteral("short names");
}

BenchTable::Row limitRow(const QString& road, double ms) {
    return BenchTable::belowLimit(road, ms, LimitMs, QStringLiteral("ms"));
}

int longNameLength() {
    static const int length = [] {
        const QByteArray text = CraftedDefinitions::longNamed(LargestCount, LongNamedFile);
        const QByteArray plain = CraftedDefinitions::plain(LargestCount);
        return int((text.size() - plain.size()) / LargestCount);
    }();
    return length;
}

QByteArray definitionFor(int count, bool longNames) {
    return longNames ? CraftedDefinitions::definition({.properties = count, .nameLength = longNameLength()})
                     : CraftedDefinitions::plain(count);
}

// The main window with one device of a crafted type, its sub-item "Main"
// ready to be selected.
class CraftedWindow {
public:
    explicit CraftedWindow(const QByteArray& definition) {
        const QString type = QStringLiteral("Crafted");
        QFile ini(Dir.filePath(type + QStringLiteral(".ini")));
        Ok = ini.open(QIODevice::WriteOnly) && ini.write(definition) == definition.size();
        ini.close();
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::darkGreen);
        Ok = Ok && icon.save(Dir.filePath(type + QStringLiteral(".png")), "PNG");
        Space.setDevicesDir(Dir.path());
        Frm = std::make_unique<TMainFrm>(Space);
        Frm->resize(1000, 700);
        Frm->show();
        QApplication::processEvents();
        ObjectCommands& commands = Frm->objectCommands();
        const NodeId subgroup = commands.newSubgroup(commands.newGroup());
        Ok = Ok && commands.addToLibrary(type);
        const int device = Ok ? commands.use(Space.project().library().indexOf(type), subgroup) : -1;
        Ok = Ok && device >= 0;
        if (Ok) {
            Device = Space.project().device(device).TreeNode;
            SubItem = Space.project().tree().child(Device, 0);
        }
        QApplication::processEvents();
    }

    bool ok() const { return Ok && SubItem != NoNode; }
    TMainFrm& frm() { return *Frm; }
    Workspace& space() { return Space; }
    PropertyPanelStack& stack() { return *Frm->selectionPanel()->propertyPanels(); }

    // Selects the sub-item and waits until the window has painted it.
    bool showSubItem() {
        const bool selected = Frm->objectTreePanel()->selectNode(SubItem);
        QApplication::processEvents();
        return selected && stack().shownPanel();
    }
    // Selects the device, and frees the built panels so that the next
    // showing builds them as a type's first showing does.
    void leaveSubItem() {
        Frm->objectTreePanel()->selectNode(Device);
        stack().reset();
        QApplication::processEvents();
    }

    // The panel holds every property with its stored value shown.
    bool showsAll(int count) {
        PropertyPanel* panel = stack().shownPanel();
        if (!panel)
            return false;
        const auto edits = panel->findChildren<QLineEdit*>();
        if (edits.size() != count)
            return false;
        auto* last = panel->findChild<QLineEdit*>(QStringLiteral("DevCraftedProp%1Edt").arg(count - 1));
        return last && last->text() == QLatin1String("0");
    }

private:
    QTemporaryDir Dir;
    Workspace Space;
    std::unique_ptr<TMainFrm> Frm;
    NodeId Device = NoNode;
    NodeId SubItem = NoNode;
    bool Ok = false;
};

// --- the floor: rows of plain Qt widgets ------------------------------------

class FloorRows {
public:
    FloorRows() {
        Area.setWidgetResizable(true);
        Area.resize(600, 500);
        Area.show();
        QApplication::processEvents();
    }
    // Makes `count` label and edit rows with texts like the panel's, shows
    // and paints them.
    bool show(int count, int nameLength) {
        auto* rows = new QWidget;
        const QString tail(nameLength, QLatin1Char('n'));
        for (int i = 0; i < count; ++i) {
            // Only what can show of a caption: the start of a long one.
            auto* label = new QLabel(QStringLiteral("Field %1%2:").arg(i).arg(tail).left(128), rows);
            auto* edit = new QLineEdit(QStringLiteral("0"), rows);
            label->setBuddy(edit);
            label->setGeometry(8, i * 30 + 11, 116, label->sizeHint().height());
            edit->setGeometry(128, i * 30 + 8, 400, edit->sizeHint().height());
        }
        rows->setFixedHeight(count * 30 + 16);
        Area.setWidget(rows); // frees the rows of the last showing
        QApplication::processEvents();
        return rows->findChildren<QLineEdit*>().size() == count;
    }

private:
    QScrollArea Area;
};

// --- first showings, each in a new process of this program -------------------

// The benchmark runs itself with this variable set and a filter that names
// one case; that process measures one first showing and writes its seconds
// to the file the variable names.
const char* const FreshResultVar = "OVIRA_BENCH_PROPERTIES_FRESH";

bool inFreshChild() {
    return !qEnvironmentVariableIsEmpty(FreshResultVar);
}

void writeFreshResult(bool ok, double seconds) {
    QFile out(qEnvironmentVariable(FreshResultVar));
    if (out.open(QIODevice::WriteOnly))
        out.write(ok ? QByteArray::number(seconds, 'f', 9) : QByteArray("failed"));
}

// The name of a case as the filter sees it, up to its size.
QString caseName(const char* function, bool longNames, int count) {
    return QStringLiteral("%1/%2/%3/")
        .arg(QLatin1String(function),
             longNames ? QStringLiteral("long_names") : QStringLiteral("short_names"))
        .arg(count);
}

// Seconds of one first showing measured in a new process; negative on failure.
double runFreshCase(const QString& caseName) {
    QTemporaryDir dir;
    const QString resultFile = dir.filePath(QStringLiteral("result"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QString::fromLatin1(FreshResultVar), resultFile);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--benchmark_filter=^%1").arg(caseName)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    QFile in(resultFile);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const double seconds = in.readAll().toDouble(&ok);
    return ok ? seconds : -1;
}

// A case of first showings. In the new process, `measure` times the one
// step (nothing when it failed) and nothing is returned; here each pass runs
// a new process, and the mean of their seconds is returned (nothing when one
// failed).
std::optional<double> firstShowings(benchmark::State& state, const char* function, bool longNames,
                                    const std::function<std::optional<double>()>& measure) {
    if (inFreshChild()) {
        const std::optional<double> seconds = measure();
        writeFreshResult(seconds.has_value(), seconds.value_or(0));
        for (auto _ : state) {
        }
        return std::nullopt;
    }
    const int count = int(state.range(0));
    double total = 0;
    for (auto _ : state) {
        const double seconds = runFreshCase(caseName(function, longNames, count));
        if (seconds < 0) {
            state.SkipWithError("the new process did not measure its step");
            return std::nullopt;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.SetComplexityN(count);
    return total / double(state.iterations());
}

// Floor figures of this run, per case, for the ratios.
double& floorSeconds(bool fresh, int count, bool longNames) {
    static std::map<std::tuple<bool, int, bool>, double> seconds;
    return seconds[{fresh, count, longNames}];
}

void reportAgainstFloor(benchmark::State& state, double seconds, bool fresh, int count, bool longNames) {
    state.counters["properties"] = count;
    state.counters["ms_per_1k_properties"] = seconds * 1e3 * 1024 / count;
    if (const double floor = floorSeconds(fresh, count, longNames); floor > 0)
        state.counters["vs_floor"] = seconds / floor;
}

// --- the worst freeze ---------------------------------------------------------

// The longest time the window's event loop did not run while it showed the
// sub-item: a timer asks to run every few milliseconds, the selection is made
// from the event loop as a click makes it, and the loop runs on until the
// panel has been shown and painted and a while after.
struct Freeze {
    double worstMs = 0;
    bool shown = false;
    bool cutShort = false;
    int valuesShown = 0;
};

Freeze measureFreeze(CraftedWindow& window) {
    Freeze freeze;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(2);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        freeze.worstMs = std::max(freeze.worstMs, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.start();
    });
    QElapsedTimer total;
    total.start();
    sinceTick.start();
    ticker.start();
    QTimer::singleShot(20, [&] { freeze.shown = window.showSubItem(); });
    while (!freeze.shown || total.elapsed() < 400) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (total.elapsed() > 120000)
            break;
    }
    ticker.stop();
    freeze.worstMs = std::max(freeze.worstMs, double(sinceTick.nsecsElapsed()) / 1e6);
    freeze.cutShort = window.frm().statusBar()->currentMessage().contains(QLatin1String("cut short"));
    if (PropertyPanel* panel = window.stack().shownPanel()) {
        for (const QLineEdit* edit : panel->findChildren<QLineEdit*>())
            freeze.valuesShown += edit->text().isEmpty() ? 0 : 1;
    }
    return freeze;
}

enum class Crafted { MixedHostile100, MemoryBombs300, Loops4096, Plain4096, LongNamed4096 };

QString craftedName(Crafted which) {
    switch (which) {
    case Crafted::MixedHostile100:
        return QStringLiteral("100 hostile formulas");
    case Crafted::MemoryBombs300:
        return QStringLiteral("300 memory bombs");
    case Crafted::Loops4096:
        return QStringLiteral("4,096 looping formulas");
    case Crafted::Plain4096:
        return QStringLiteral("4,096 plain properties");
    case Crafted::LongNamed4096:
        return QStringLiteral("4,096 long-named properties");
    }
    return {};
}

struct CraftedCase {
    QByteArray definition;
    int count;
};

CraftedCase craftedCase(Crafted which) {
    switch (which) {
    case Crafted::MixedHostile100:
        return {CraftedDefinitions::mixedHostile(100), 100};
    case Crafted::MemoryBombs300:
        return {CraftedDefinitions::memoryBombs(300), 300};
    case Crafted::Loops4096:
        return {CraftedDefinitions::loops(LargestCount, 644 * 1024), LargestCount};
    case Crafted::Plain4096:
        return {CraftedDefinitions::plain(LargestCount), LargestCount};
    case Crafted::LongNamed4096:
        return {CraftedDefinitions::longNamed(LargestCount, LongNamedFile), LargestCount};
    }
    return {};
}

// Each pass is a new window with a new formula helper: with `warm` the
// helper has evaluated a formula before (the window was used), else the
// crafted device is the first thing with formulas that the user opens and
// its showing waits for the helper to start too.
void BM_WorstFreeze(benchmark::State& state, Crafted which, bool warm) {
    const CraftedCase crafted = craftedCase(which);
    double worst = 0;
    Freeze last;
    for (auto _ : state) {
        CraftedWindow window(crafted.definition);
        if (!window.ok()) {
            state.SkipWithError("the crafted device could not be made");
            return;
        }
        if (warm && window.space().scriptHost().RunExpression(QStringLiteral("6*7")) != QLatin1String("42")) {
            state.SkipWithError("the formula helper does not answer");
            return;
        }
        last = measureFreeze(window);
        if (!last.shown) {
            state.SkipWithError("the panel was not shown");
            return;
        }
        state.SetIterationTime(last.worstMs / 1e3);
        worst = std::max(worst, last.worstMs);
    }
    state.counters["worst_freeze_ms"] = worst;
    state.counters["file_kib"] = double(crafted.definition.size()) / 1024;
    state.counters["properties"] = crafted.count;
    state.counters["values_shown"] = last.valuesShown;
    state.counters["cut_short"] = last.cutShort ? 1 : 0;
    BenchTable::Row row =
        limitRow(QStringLiteral("window freeze showing %1%2")
                     .arg(craftedName(which), warm ? QStringLiteral(", formulas warm") : QString()),
                 worst);
    row.note = QStringLiteral("the longest of %1 showings; %2 of %3 fields show a value%4")
                   .arg(state.iterations())
                   .arg(last.valuesShown)
                   .arg(crafted.count)
                   .arg(last.cutShort ? QStringLiteral(", the formulas were cut short") : QString());
    BenchTable::add(row);
}

// --- cases -------------------------------------------------------------------

void BM_PropertyRowsFloor(benchmark::State& state, bool longNames) {
    const int count = int(state.range(0));
    const int nameLength = longNames ? longNameLength() : 0;
    FloorRows floor;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!floor.show(count, nameLength)) {
            state.SkipWithError("the floor made other rows");
            return;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
    }
    floorSeconds(false, count, longNames) = total / double(state.iterations());
    state.counters["properties"] = count;
    state.SetComplexityN(count);
}

void BM_PropertyRowsFloorFirst(benchmark::State& state, bool longNames) {
    const int count = int(state.range(0));
    const auto mean =
        firstShowings(state, "BM_PropertyRowsFloorFirst", longNames, [&]() -> std::optional<double> {
            FloorRows floor;
            QElapsedTimer timer;
            timer.start();
            if (!floor.show(count, longNames ? longNameLength() : 0))
                return std::nullopt;
            return double(timer.nsecsElapsed()) / 1e9;
        });
    if (!mean)
        return;
    floorSeconds(true, count, longNames) = *mean;
    state.counters["properties"] = count;
}

void BM_PropertiesShown(benchmark::State& state, bool longNames) {
    const int count = int(state.range(0));
    CraftedWindow window(definitionFor(count, longNames));
    if (!window.ok()) {
        state.SkipWithError("the crafted device could not be made");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool shown = window.showSubItem();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!shown || !window.showsAll(count)) {
            state.SkipWithError("the panel does not show every property");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        window.leaveSubItem();
    }
    const double seconds = total / double(state.iterations());
    reportAgainstFloor(state, seconds, false, count, longNames);
    state.SetComplexityN(count);
    const auto key = [&](int n) {
        return QStringLiteral("properties-warm-%1-%2").arg(longNames).arg(n);
    };
    RunRecord::put(key(count), seconds);
    if (count != LargestCount)
        return;
    std::vector<std::pair<double, double>> points;
    for (const int n : {LargestCount / 4, LargestCount / 2, LargestCount}) {
        if (const auto s = RunRecord::get(key(n)))
            points.emplace_back(n, *s);
    }
    if (points.size() == 3)
        BenchTable::add(
            growthRow(QStringLiteral("showing properties, %1, warm: growth").arg(names(longNames)), points,
                      QStringLiteral("1,024, 2,048, 4,096")));
}

void BM_PropertiesShownFirst(benchmark::State& state, bool longNames) {
    const int count = int(state.range(0));
    const auto mean =
        firstShowings(state, "BM_PropertiesShownFirst", longNames, [&]() -> std::optional<double> {
            CraftedWindow window(definitionFor(count, longNames));
            QElapsedTimer timer;
            timer.start();
            const bool shown = window.ok() && window.showSubItem();
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            if (!shown || !window.showsAll(count))
                return std::nullopt;
            return seconds;
        });
    if (!mean)
        return;
    reportAgainstFloor(state, *mean, true, count, longNames);
    if (count != LargestCount)
        return;
    BenchTable::Row row =
        limitRow(QStringLiteral("showing 4,096 properties, %1, first (new process)").arg(names(longNames)),
                 *mean * 1e3);
    if (const double floor = floorSeconds(true, count, longNames); floor > 0)
        row.note = QStringLiteral("Qt rows of the benchmark's own, first in a new process: %1 (%2 x)")
                       .arg(BenchTable::figure(floor * 1e3, QStringLiteral("ms")))
                       .arg(*mean / floor, 0, 'f', 2);
    BenchTable::add(row);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1024)->Arg(2048)->Arg(LargestCount)->UseManualTime()->Unit(benchmark::kMillisecond);
    b->Complexity(benchmark::oN);
}

void freshSizes(benchmark::internal::Benchmark* b) {
    sizes(b);
    // In the new process one pass is all there is to measure.
    b->Iterations(inFreshChild() ? 1 : 3);
}

BENCHMARK_CAPTURE(BM_PropertyRowsFloor, short_names, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_PropertyRowsFloor, long_names, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_PropertyRowsFloorFirst, short_names, false)->Apply(freshSizes);
BENCHMARK_CAPTURE(BM_PropertyRowsFloorFirst, long_names, true)->Apply(freshSizes);
BENCHMARK_CAPTURE(BM_PropertiesShown, short_names, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_PropertiesShown, long_names, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_PropertiesShownFirst, short_names, false)->Apply(freshSizes);
BENCHMARK_CAPTURE(BM_PropertiesShownFirst, long_names, true)->Apply(freshSizes);

void freezeRuns(benchmark::internal::Benchmark* b) {
    b->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_WorstFreeze, mixed_hostile_100_first, Crafted::MixedHostile100, false)
    ->Apply(freezeRuns);
BENCHMARK_CAPTURE(BM_WorstFreeze, mixed_hostile_100_warm, Crafted::MixedHostile100, true)->Apply(freezeRuns);
BENCHMARK_CAPTURE(BM_WorstFreeze, memory_bombs_300_first, Crafted::MemoryBombs300, false)->Apply(freezeRuns);
BENCHMARK_CAPTURE(BM_WorstFreeze, memory_bombs_300_warm, Crafted::MemoryBombs300, true)->Apply(freezeRuns);
BENCHMARK_CAPTURE(BM_WorstFreeze, loops_4096_first, Crafted::Loops4096, false)->Apply(freezeRuns);
BENCHMARK_CAPTURE(BM_WorstFreeze, loops_4096_warm, Crafted::Loops4096, true)->Apply(freezeRuns);
// Plain ranges and "[Value]" formulas: no formula goes to the helper.
BENCHMARK_CAPTURE(BM_WorstFreeze, plain_4096, Crafted::Plain4096, false)->Apply(freezeRuns);
BENCHMARK_CAPTURE(BM_WorstFreeze, long_named_4096, Crafted::LongNamed4096, false)->Apply(freezeRuns);

} // namespace
