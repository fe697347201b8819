// The bus monitor on a busy bus, as a user meets it: messages handed over as
// fast as they come, named, appended to the grid's model and shown in a grid
// that selects the newest row; the longest the GUI thread is kept from its
// events meanwhile; the memory once the grid holds all the rows it keeps; the
// export of a full grid. (The same over the real socket is in
// MonitorSocketBench.cpp.)
//
// Targets: at least 50,000 messages a second appended, no stall of the GUI
// thread above 50 ms, memory flat once the row cap is reached, 100,000 rows
// exported in under a second. Each is reported as a ratio (`*_ratio`, 1 or
// more meets it) beside its floor: the same messages through a bare hand-over
// that only keeps them, and the same export bytes written by a bare file write.
#include "MonitorRig.h"

#include "BusTraffic.h"
#include "link/frames/LinkFrames.h"
#include "link/monitor/BusMonitor.h"
#include "link/monitor/MonitorExport.h"
#include "link/monitor/ui/MonitorFrm.h"
#include "link/session/ListenerMailbox.h"
#include "workspace/Workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMutex>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <thread>
#include <vector>

namespace {

using namespace monitorrig;

constexpr double AppendTarget = 50'000; // messages a second
constexpr double StallTarget = 50;      // ms
constexpr double ExportTarget = 1000;   // ms for 100,000 rows

std::vector<BusTraffic::Address> lampAddresses() {
    std::vector<BusTraffic::Address> out;
    for (int i = 1; i <= Lamps; ++i)
        out.push_back({1, 1, quint8(i)});
    return out;
}

// The stream of every kind of message among the project's dimmers.
std::vector<QByteArray> busMessages(int count) {
    const auto addresses = lampAddresses();
    std::vector<QByteArray> out;
    out.reserve(size_t(count));
    for (int n = 0; n < count; ++n) {
        const Bytes m = BusTraffic::message(quint64(n), addresses);
        out.emplace_back(reinterpret_cast<const char*>(m.data()), qsizetype(m.size()));
    }
    return out;
}

// Hands the messages to the mailbox from another thread, as the hub's thread
// does, as fast as it can; returns the ms until `done`, and the longest stall.
template <typename Done>
bool pushThrough(ListenerMailbox& mailbox, const std::vector<QByteArray>& messages, Done done, double& ms,
                 qint64& stall) {
    StallMeter meter;
    meter.start();
    QElapsedTimer clock;
    clock.start();
    std::thread producer([&] {
        for (const QByteArray& m : messages)
            mailbox.push(Bytes(m.begin(), m.end()));
    });
    const bool ok = serveUntil(done);
    ms = elapsedMs(clock);
    stall = meter.stop();
    producer.join();
    return ok;
}

// The grid's sizes, and the smaller ones that real connections carry in
// reasonable time: each size a few runs, timed by the benchmark itself.
void gridSizes(benchmark::internal::Benchmark* b) {
    b->Arg(25'000)->Arg(50'000)->Arg(100'000)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
    b->Complexity(benchmark::oN);
}

// Ends a run of `ms` milliseconds.
void endRun(benchmark::State& state, std::vector<double>& runs, double ms) {
    state.SetIterationTime(ms / 1000.0);
    runs.push_back(ms);
}

double mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// The first run in this process apart, the warm ones averaged.
void reportRuns(benchmark::State& state, const std::vector<double>& ms, double work, const char* unit) {
    state.counters[std::string("first_in_process_") + unit] = work / (ms.front() / 1000.0);
    state.counters[std::string("warm_") + unit] =
        ms.size() > 1 ? work / (mean({ms.begin() + 1, ms.end()}) / 1000.0) : 0;
    state.counters["first_in_process_ms"] = ms.front();
}

void BM_MonitorAppendAtFullSpeed(benchmark::State& state) {
    const int count = int(state.range(0));
    Installation house;
    if (!house.ready) {
        state.SkipWithError("the project could not be made");
        return;
    }
    const std::vector<QByteArray> messages = busMessages(count);
    std::vector<double> runs;
    qint64 longestStall = 0;
    for (auto _ : state) {
        ShownMonitor shown(house.workspace); // a fresh window every run
        double ms = 0;
        qint64 stall = 0;
        if (!pushThrough(
                shown.mailbox(), messages, [&] { return shown.holds(count, messages.back()); }, ms, stall)) {
            state.SkipWithError("not every message reached the grid");
            return;
        }
        endRun(state, runs, ms);
        longestStall = std::max(longestStall, stall);
    }
    reportRuns(state, runs, count, "msgs_per_s");
    state.counters["stall_ms"] = double(longestStall);
    state.counters["rate_ratio"] = std::min(state.counters["first_in_process_msgs_per_s"].value,
                                            state.counters["warm_msgs_per_s"].value) /
                                   AppendTarget;
    state.counters["stall_ratio"] = StallTarget / std::max<double>(1, double(longestStall));
    state.SetComplexityN(count);
}
BENCHMARK(BM_MonitorAppendAtFullSpeed)->Apply(gridSizes);

// The floor: the same hand-over from another thread to the GUI thread, in
// batches, keeping the messages in a list and nothing more.
void BM_HandOverFloor(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::vector<QByteArray> messages = busMessages(count);
    std::vector<double> runs;
    for (auto _ : state) {
        ListenerMailbox mailbox(LinkFrames::MonitorListenerMinLength, 1);
        mailbox.setQueueing(false);
        QObject receiver;
        QMutex mutex;
        std::vector<QByteArray> pending;
        std::vector<QByteArray> kept;
        bool posted = false;
        QObject::connect(
            &mailbox, &ListenerMailbox::arrived, &mailbox,
            [&](const QByteArray& m) {
                const QMutexLocker lock(&mutex);
                pending.push_back(m);
                if (!posted) {
                    posted = true;
                    QMetaObject::invokeMethod(
                        &receiver,
                        [&] {
                            const QMutexLocker lock(&mutex);
                            std::move(pending.begin(), pending.end(), std::back_inserter(kept));
                            pending.clear();
                            posted = false;
                        },
                        Qt::QueuedConnection);
                }
            },
            Qt::DirectConnection);
        double ms = 0;
        qint64 stall = 0;
        if (!pushThrough(
                mailbox, messages,
                [&] { return kept.size() == size_t(count) && kept.back() == messages.back(); }, ms, stall)) {
            state.SkipWithError("not every message was kept");
            return;
        }
        endRun(state, runs, ms);
    }
    reportRuns(state, runs, count, "msgs_per_s");
    state.SetComplexityN(count);
}
BENCHMARK(BM_HandOverFloor)->Apply(gridSizes);

double residentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// Five times as many messages as the grid keeps, in rounds of one cap's worth:
// once the grid is full (and the allocator has settled) the memory stays put.
void BM_MonitorMemoryAtTheRowCap(benchmark::State& state) {
    Installation house;
    for (auto _ : state) {
        ShownMonitor shown(house.workspace);
        const int cap = shown.frm.monitor().model().rowCap();
        std::vector<double> rss;
        for (int round = 0; round < 5; ++round) {
            // Each round's messages differ, so no row can be taken for another's.
            std::vector<QByteArray> messages = busMessages(cap);
            for (QByteArray& m : messages)
                m[7 % m.size()] = char(round);
            double ms = 0;
            qint64 stall = 0;
            if (!pushThrough(
                    shown.mailbox(), messages, [&] { return shown.holds(cap, messages.back()); }, ms,
                    stall)) {
                state.SkipWithError("not every message reached the grid");
                return;
            }
            rss.push_back(residentMb());
        }
        for (size_t i = 0; i < rss.size(); ++i)
            state.counters["rss_mb_at_" + std::to_string(i + 1) + "x_cap"] = rss[i];
        // 1 when flat: the memory after three caps' worth against five.
        state.counters["flat_ratio"] = rss[2] / rss[4];
    }
}
BENCHMARK(BM_MonitorMemoryAtTheRowCap)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void fillGrid(BusMonitor& monitor, Installation& house, int count) {
    monitor.model().append(house.rowMaker()(busMessages(count)));
}

void BM_MonitorExport(benchmark::State& state) {
    const int count = int(state.range(0));
    Installation house;
    BusMonitor monitor(nullptr, house.rowMaker());
    fillGrid(monitor, house, count);
    const qint64 expected = MonitorExport::text(monitor.model()).size();
    QTemporaryDir dir;
    std::vector<double> runs;
    int run = 0;
    for (auto _ : state) {
        const QString path = dir.filePath(QStringLiteral("bus%1.csv").arg(run++)); // a new file every run
        QElapsedTimer clock;
        clock.start();
        if (MonitorExport::write(monitor.model(), path)) {
            state.SkipWithError("export failed");
            return;
        }
        const double ms = elapsedMs(clock);
        if (QFile(path).size() != expected) {
            state.SkipWithError("the export is not complete");
            return;
        }
        endRun(state, runs, ms);
    }
    reportRuns(state, runs, count, "rows_per_s");
    if (count == 100'000) // the target's size: the slower of the first and the warm runs against it
        state.counters["export_ratio"] =
            ExportTarget / std::max(runs.front(), mean({runs.begin() + 1, runs.end()}));
    state.SetComplexityN(count);
}
BENCHMARK(BM_MonitorExport)->Apply(gridSizes);

// The floor: the same bytes, made beforehand, written by a bare file write.
void BM_ExportWriteFloor(benchmark::State& state) {
    const int count = int(state.range(0));
    Installation house;
    BusMonitor monitor(nullptr, house.rowMaker());
    fillGrid(monitor, house, count);
    const QByteArray bytes = MonitorExport::text(monitor.model());
    QTemporaryDir dir;
    std::vector<double> runs;
    int run = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QSaveFile file(dir.filePath(QStringLiteral("floor%1.csv").arg(run++)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            state.SkipWithError("write failed");
            return;
        }
        endRun(state, runs, elapsedMs(clock));
    }
    reportRuns(state, runs, count, "rows_per_s");
    state.SetComplexityN(count);
}
BENCHMARK(BM_ExportWriteFloor)->Apply(gridSizes);

} // namespace
