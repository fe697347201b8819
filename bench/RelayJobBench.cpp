// Relay maintenance against the simulated connection device on loopback,
// each run with a fresh simulator whose boards hold their pointers at F0.
//
// With the real waits the job must stay within 5% of the waits that the
// protocol itself demands: every board takes three verified writes, and each
// write waits 750 ms after the connection device accepted it before it is
// read back (the table shows 10 boards). Without waits the job is compared
// with a bare client sending the same frames to a fresh simulator of its own.
#include "BareClient.h"
#include "BenchTable.h"
#include "ConnectionDeviceSim.h"
#include "SimRelayBoard.h"
#include "editor/project/Project.h"
#include "link/relays/RelayMaintenanceJob.h"
#include "link/session/LinkSession.h"
#include "link/session/ListenerHub.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The protocol's own waits, as the link's description gives them.
constexpr double WaitAfterAcceptedWriteMs = 750;
constexpr int VerifiedWritesPerBoard = 3;
constexpr quint8 StartPointer = 0xF0;
constexpr double WaitsTarget = 1.05;
constexpr int TableBoards = 10; // the size whose figure the table shows

// Fresh loopback addresses for every run, so that no run meets an earlier
// one's connections: the simulator, our link, and the bare client.
struct Block {
    QHostAddress simulator, link, bare;

    static Block next() {
        static quint32 n = 0;
        n = n % 250 + 1;
        const quint32 base = 0x7F4E0000u | (n << 8); // 127.78.n.0
        return {QHostAddress(base | 2), QHostAddress(base | 1), QHostAddress(base | 3)};
    }
};

std::array<quint8, 6> idOf(int board) {
    return {0x0B, 0x01, 0, 0, 0, quint8(board + 1)};
}

void fillProject(Project& project, int boards) {
    project.store().LoadDeviceIniFromBytes("RelayKitA", QByteArray("[General]\nEEPROMSize=32\n"));
    const NodeId sub = project.tree().addNode(project.tree().addNode(NoNode, "House"), "Relays");
    for (int b = 0; b < boards; ++b) {
        auto item = std::make_unique<TDeviceItem>();
        item->DeviceType = QStringLiteral("RelayKitA");
        item->EEPROM.assign(32, 0);
        const auto id = idOf(b);
        std::copy(id.begin(), id.end(), item->EEPROM.begin());
        item->EEPROM[6] = 1;
        item->EEPROM[7] = 1;
        item->EEPROM[8] = quint8(b + 1);
        item->TreeNode = project.tree().addNode(sub, QStringLiteral("Board %1").arg(b + 1));
        project.appendDevice(std::move(item), Bytes(32, 0));
    }
}

// A fresh simulator at `address` with `boards` relay boards 1.1.1, 1.1.2, ...
std::unique_ptr<ConnectionDeviceSim> freshSimulator(const QHostAddress& address, int boards) {
    ConnectionDeviceSim::Config config;
    config.listenAddress = address;
    for (int b = 0; b < boards; ++b)
        config.devices.push_back(simRelayBoard(idOf(b), {1, 1, quint8(b + 1)}, StartPointer));
    auto sim = std::make_unique<ConnectionDeviceSim>(config);
    if (!sim->start())
        return nullptr;
    return sim;
}

struct RunResult {
    bool ok = false;
    double ms = 0;
    std::vector<ConnectionDeviceSim::Request> requests;
};

// One job over a fresh simulator; ok when every board is done and holds its
// moved pointer over two cleared bytes.
RunResult maintain(Project& project, int boards, const WriteTimings& waits) {
    RunResult result;
    const Block block = Block::next();
    const std::unique_ptr<ConnectionDeviceSim> sim = freshSimulator(block.simulator, boards);
    if (!sim)
        return result;
    ListenerHub hub;
    LinkSession link(LinkSession::Variant::Full, &hub);
    link.setLocalAddress(block.link);
    RelayJobOptions options;
    options.host = block.simulator.toString();
    options.accessKey = QString::number(ConnectionDeviceSim::DefaultAccessKey, 16);
    options.writeTimings = waits;
    options.boards = RelayBoards::list(project, false, NoNode);
    options.lookup = RelayBoards::addressLookup(project);
    RelayMaintenanceJob job(options);

    QElapsedTimer timer;
    timer.start();
    job.run(link);
    result.ms = double(timer.nsecsElapsed()) / 1e6;

    result.ok = job.tasks().size() == boards + 2;
    for (int line = 0; result.ok && line < job.tasks().size(); ++line)
        result.ok = job.tasks().state(line) == TaskState::Done;
    for (int b = 0; result.ok && b < boards; ++b) {
        const Bytes& eeprom = sim->device(b).eeprom;
        result.ok = eeprom[SimRelayPointer] == StartPointer - 2 && eeprom[StartPointer - 2] == 0 &&
                    eeprom[StartPointer - 1] == 0;
    }
    result.requests = sim->requests();
    return result;
}

void BM_MaintainRelayBoardsRealWaits(benchmark::State& state) {
    const int boards = int(state.range(0));
    Project project;
    fillProject(project, boards);
    double demandedMs = 0, elapsedMs = 0;
    for (auto _ : state) {
        const RunResult run = maintain(project, boards, WriteTimings{});
        if (!run.ok) {
            state.SkipWithError("a board was not maintained");
            return;
        }
        state.SetIterationTime(run.ms / 1000);
        elapsedMs += run.ms;
        demandedMs += boards * VerifiedWritesPerBoard * WaitAfterAcceptedWriteMs;
    }
    state.counters["demanded_ms"] = demandedMs / double(state.iterations());
    state.counters["ratio"] = elapsedMs / demandedMs;
    state.SetComplexityN(boards);
    if (boards == TableBoards)
        BenchTable::add(BenchTable::compare(
            QStringLiteral("relay maintenance, %1 boards, real waits").arg(boards),
            elapsedMs / double(state.iterations()), demandedMs / double(state.iterations()),
            QStringLiteral("ms"), QStringLiteral("the waits demanded"), WaitsTarget));
}
BENCHMARK(BM_MaintainRelayBoardsRealWaits)
    ->Arg(10)
    ->Arg(5)
    ->Arg(2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_MaintainRelayBoardsNoWaits(benchmark::State& state) {
    const int boards = int(state.range(0));
    Project project;
    fillProject(project, boards);
    double jobMs = 0, bareMs = 0, firstMs = -1;
    for (auto _ : state) {
        const RunResult run = maintain(project, boards, WriteTimings{0, 0, 0, 0});
        if (!run.ok) {
            state.SkipWithError("a board was not maintained");
            return;
        }
        state.SetIterationTime(run.ms / 1000);
        jobMs += run.ms;
        if (firstMs < 0)
            firstMs = run.ms;

        // The same frames from a bare client to a simulator of its own.
        const Block block = Block::next();
        const std::unique_ptr<ConnectionDeviceSim> sim = freshSimulator(block.simulator, boards);
        BareClient client(block.simulator, 3187, block.bare);
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!sim || !client.listening() || !client.replay(run.requests, error)) {
            state.SkipWithError(error.isEmpty() ? "address in use" : error.toStdString().c_str());
            return;
        }
        bareMs += double(timer.nsecsElapsed()) / 1e6;
        for (int b = 0; b < boards; ++b) {
            if (sim->device(b).eeprom[SimRelayPointer] != StartPointer - 2) {
                state.SkipWithError("the bare client's frames did not maintain the boards");
                return;
            }
        }
    }
    state.counters["first_in_process_ms"] = firstMs; // the first run of this size, with what is still cold
    state.counters["bare_ms"] = bareMs / double(state.iterations());
    state.counters["ratio"] = jobMs / bareMs;
    state.SetComplexityN(boards);
}
BENCHMARK(BM_MaintainRelayBoardsNoWaits)
    ->Arg(16)
    ->Arg(64)
    ->Arg(128)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
