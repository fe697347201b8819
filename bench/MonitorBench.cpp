// The bus monitor on a busy bus, as a user meets it: messages handed over as
// fast as they come, named, appended to the grid's model and shown in a grid
// that selects the newest row; the longest the GUI thread is kept from its
// events meanwhile; the memory once the grid holds all the rows it keeps; the
// export of a full grid; and the same messages coming from the simulator
// through the listener hub over real connections, one per message.
//
// Targets: at least 50,000 messages a second appended, no stall of the GUI
// thread above 50 ms, memory flat once the row cap is reached, 100,000 rows
// exported in under a second. Each is reported as a ratio (`*_ratio`, 1 or
// more meets it) beside its floor: the same messages through a bare hand-over
// that only keeps them, and the same export bytes written by a bare file write.
#include "BusTraffic.h"
#include "ConnectionDeviceSim.h"
#include "common/EditorPrompts.h"
#include "editor/names/CommandNames.h"
#include "editor/project/Project.h"
#include "editor/tree/ObjectCommands.h"
#include "link/frames/LinkFrames.h"
#include "link/monitor/BusMonitor.h"
#include "link/monitor/MonitorExport.h"
#include "link/monitor/ui/MonitorFrm.h"
#include "link/session/ListenerHub.h"
#include "link/session/ListenerMailbox.h"
#include "workspace/Workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMutex>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

namespace {

constexpr int Lamps = 64;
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

class SilentPrompts : public EditorPrompts {
public:
    bool ask(const QString&) override { return true; }
    void warn(const QString&) override {}
    void error(const QString&) override {}
};

// A house of 64 dimmers (House, Hall, Dimmer 1 to 64 at 1.1.1 to 1.1.64) made
// the way a user makes them, in a workspace of its own.
struct Installation {
    Installation() {
        workspace.setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
        Project& project = workspace.project();
        SilentPrompts prompts;
        ObjectCommands commands(project, prompts);
        const NodeId group = commands.newGroup();
        project.tree().setText(group, QStringLiteral("House"));
        const NodeId subgroup = commands.newSubgroup(group);
        project.tree().setText(subgroup, QStringLiteral("Hall"));
        ready = commands.addToLibrary(QStringLiteral("Dimmer2"));
        for (int i = 1; ready && i <= Lamps; ++i) {
            const int device = commands.use(project.library().indexOf(QStringLiteral("Dimmer2")), subgroup);
            ready = device >= 0;
            if (ready)
                project.tree().setText(project.device(device).TreeNode, QStringLiteral("Dimmer %1").arg(i));
        }
    }

    BusMonitor::RowMaker rowMaker() {
        return [this](const std::vector<QByteArray>& batch) {
            const CommandNames names(workspace.project(), workspace.nameSource(), workspace.nameOptions());
            return makeMonitorRows(names, batch, monitorTimeText());
        };
    }

    Workspace workspace;
    bool ready = false;
};

// The monitor window, shown.
struct ShownMonitor {
    explicit ShownMonitor(Workspace& workspace)
        : frm(workspace) {
        frm.show();
        full = frm.findChild<QLineEdit*>(QStringLiteral("FullMessageEdt"));
        // Open and drawn before the bus gets busy, as the user has it.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The grid holds `count` messages ending in `last`, the newest selected
    // and its full line shown.
    bool holds(int count, const QByteArray& last) {
        const MonitorModel& m = frm.monitor().model();
        return m.rowCount() == std::min(count, m.rowCap()) && m.row(m.rowCount() - 1).message == last &&
               full->text() == m.fullLine(m.rowCount() - 1);
    }

    ListenerMailbox& mailbox() { return *frm.monitor().link().mailbox(); }

    TMonitorFrm frm;
    QLineEdit* full = nullptr;
};

// The longest time between two turns of the GUI thread's event loop.
class StallMeter {
public:
    StallMeter() {
        Tick.setTimerType(Qt::PreciseTimer);
        Tick.setInterval(1);
        QObject::connect(&Tick, &QTimer::timeout, [this] { Longest = std::max(Longest, Clock.restart()); });
    }
    void start() {
        Longest = 0;
        Clock.start();
        Tick.start();
    }
    qint64 stop() {
        Tick.stop();
        return std::max(Longest, Clock.elapsed());
    }

private:
    QTimer Tick;
    QElapsedTimer Clock;
    qint64 Longest = 0;
};

double elapsedMs(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// Runs the GUI thread's events until `done` holds; false after a minute.
template <typename F> bool serveUntil(F done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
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
void connectionSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1'000)->Arg(2'000)->Arg(4'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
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
    state.counters[std::string("first_") + unit] = work / (ms.front() / 1000.0);
    state.counters[std::string("warm_") + unit] =
        ms.size() > 1 ? work / (mean({ms.begin() + 1, ms.end()}) / 1000.0) : 0;
    state.counters["first_ms"] = ms.front();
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
    state.counters["rate_ratio"] =
        std::min(state.counters["first_msgs_per_s"].value, state.counters["warm_msgs_per_s"].value) /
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

// --- over real connections ---------------------------------------------------

ConnectionDeviceSim::Config simulatorAt(const QHostAddress& address) {
    ConnectionDeviceSim::Config config;
    config.listenAddress = address;
    const auto addresses = lampAddresses();
    for (int i = 0; i < Lamps; ++i)
        config.devices.push_back(SimBusDevice({0, 1, 0, 0, 0, quint8(i + 1)}, addresses[size_t(i)]));
    return config;
}

std::vector<Bytes> busBytes(int count) {
    std::vector<Bytes> out;
    const auto addresses = lampAddresses();
    for (int n = 0; n < count; ++n)
        out.push_back(BusTraffic::message(quint64(n), addresses));
    return out;
}

QHostAddress benchAddress(int block, int host) {
    return QHostAddress(0x7F4F0000u | quint32(block) << 8 | quint32(host)); // 127.79.block.host
}

// The simulator forwards the messages, the hub reads one connection each,
// the monitor names and shows them. A fresh simulator and hub every run.
void BM_MonitorThroughTheHub(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::vector<Bytes> messages = busBytes(count);
    const QByteArray last(reinterpret_cast<const char*>(messages.back().data()),
                          qsizetype(messages.back().size()));
    std::vector<double> runs;
    int run = 0;
    for (auto _ : state) {
        const QHostAddress device = benchAddress(1 + run % 100, 2);
        const QHostAddress local = benchAddress(1 + run % 100, 1);
        ++run;
        ConnectionDeviceSim sim(simulatorAt(device));
        Installation house; // its own hub
        ShownMonitor shown(house.workspace);
        BusMonitor& monitor = shown.frm.monitor();
        monitor.link().setLocalAddress(local);
        if (!sim.start() || !house.ready) {
            state.SkipWithError("simulator address in use");
            return;
        }
        monitor.ConnectMonitor(device.toString(), QString::number(ConnectionDeviceSim::DefaultAccessKey, 16),
                               LinkTimings{});
        if (!monitor.link().waitForRequests(10'000) || !monitor.isConnected()) {
            state.SkipWithError("the monitor did not connect");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        sim.injectBusMessages(messages);
        if (!serveUntil([&] { return shown.holds(count, last); })) {
            state.SkipWithError("not every message reached the grid");
            return;
        }
        endRun(state, runs, elapsedMs(clock));
        monitor.DisconnectMonitor();
        monitor.link().waitForRequests(10'000);
    }
    reportRuns(state, runs, count, "msgs_per_s");
    state.SetComplexityN(count);
}
BENCHMARK(BM_MonitorThroughTheHub)->Apply(connectionSizes);

// The floor: a bare listener that registers with a plain request and only
// counts the messages of its connections. A fresh simulator every run.
class BareListener {
public:
    explicit BareListener(const QHostAddress& local) {
        Context.moveToThread(&Thread);
        Thread.start();
        QMetaObject::invokeMethod(
            &Context,
            [this, local] {
                Server = new QTcpServer;
                Listening = Server->listen(local, LinkPort);
                QObject::connect(Server, &QTcpServer::newConnection, Server, [this] {
                    while (QTcpSocket* socket = Server->nextPendingConnection()) {
                        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                            if (socket->readAll().size() >= LinkFrames::MonitorListenerMinLength)
                                ++Received;
                            socket->deleteLater();
                        });
                    }
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~BareListener() {
        QMetaObject::invokeMethod(
            &Context, [this] { delete Server; }, Qt::BlockingQueuedConnection);
        Thread.quit();
        Thread.wait();
    }
    bool Listening = false;
    std::atomic<int> Received{0};

private:
    QThread Thread;
    QObject Context; // on Thread: where the server lives
    QTcpServer* Server = nullptr;
};

bool registerBare(const QHostAddress& device, const QHostAddress& local) {
    QTcpSocket socket;
    socket.bind(local);
    socket.connectToHost(device, LinkPort);
    if (!socket.waitForConnected(3000))
        return false;
    const Bytes frame = LinkFrames::buildRequest(ConnectionDeviceSim::DefaultAccessKey,
                                                 LinkFrames::registerCommand(LinkFrames::RegisterMonitor));
    socket.write(reinterpret_cast<const char*>(frame.data()), qint64(frame.size()));
    if (!socket.waitForReadyRead(3000))
        return false;
    const QByteArray reply = socket.readAll();
    const auto grant =
        LinkFrames::listenerGrant(LinkFrames::classifyReply(Bytes(reply.begin(), reply.end())).data);
    return grant && *grant != 0;
}

void BM_BareListenerFloor(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::vector<Bytes> messages = busBytes(count);
    std::vector<double> runs;
    int run = 0;
    for (auto _ : state) {
        const QHostAddress device = benchAddress(101 + run % 100, 2);
        const QHostAddress local = benchAddress(101 + run % 100, 1);
        ++run;
        ConnectionDeviceSim sim(simulatorAt(device));
        BareListener listener(local);
        if (!sim.start() || !listener.Listening || !registerBare(device, local)) {
            state.SkipWithError("no bare listener");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        sim.injectBusMessages(messages);
        if (!serveUntil([&] { return listener.Received >= count; })) {
            state.SkipWithError("not every message arrived");
            return;
        }
        endRun(state, runs, elapsedMs(clock));
    }
    reportRuns(state, runs, count, "msgs_per_s");
    state.SetComplexityN(count);
}
BENCHMARK(BM_BareListenerFloor)->Apply(connectionSizes);

} // namespace
