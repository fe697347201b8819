// The bus monitor on the real listener, as a user meets it on a busy bus:
// the monitor connected to a connection device (the benchmarks' own
// responder), and an independent sender (the benchmarks' own, plain sockets)
// pushing bus messages at the listener's port, a connection each, as fast
// as they are taken. In the same run the same sender feeds a bare POSIX
// receiver on a port of its own: the floor.
//
// Targets: the rate until the grid shows the last message at least 0.9 times
// the bare receiver's, and the window's GUI thread never kept from its
// events for 50 ms or more, at 10,000 and 100,000 messages.
#include "BenchResponder.h"
#include "BenchTable.h"
#include "Median.h"
#include "MonitorRig.h"
#include "PeerProcess.h"

#include "link/session/LinkTimings.h"

#include <QHostAddress>
#include <QLocale>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace monitorrig;

constexpr double RateTarget = 0.9;
constexpr double StallLimitMs = 50;
constexpr quint32 AccessKey = BenchResponder::AccessKey;

// The addresses of one benchmark: the connection device (and the sender),
// the program's listener, and the bare receiver.
struct Addresses {
    QString device, listener, bare;
    explicit Addresses(int block)
        : device(QStringLiteral("127.80.%1.2").arg(block))
        , listener(QStringLiteral("127.80.%1.1").arg(block))
        , bare(QStringLiteral("127.80.%1.3").arg(block)) {}
};

// The sender, from `from` to `to`, once it has begun.
struct Sender {
    Sender(const QString& from, const QString& to, int count)
        : process(helperProgram("ovira-bench-peer"),
                  QStringList{QStringLiteral("send"), from, to, QString::number(count)}) {
        process.writeLine("go");
        if (const auto start = process.expect("start"))
            startNs = start->value(1).toLongLong();
    }
    bool started() const { return startNs > 0; }
    // The last message, once every one is sent; empty when it failed.
    QByteArray last() {
        const auto sent = process.expect("sent", 300'000);
        return sent ? QByteArray::fromHex(sent->value(2)) : QByteArray();
    }

    PeerProcess process;
    long long startNs = 0;
};

struct Round {
    bool ok = false;
    double rate = 0;    // messages a second, from the first connection to the last message taken
    qint64 stallMs = 0; // the GUI thread's longest wait meanwhile
    QString error;
};

// The bare receiver, fed by the sender; the GUI thread idles meanwhile, and
// its longest stall says what the machine alone costs it.
Round bareRound(const Addresses& at, int count) {
    Round round;
    PeerProcess receiver(helperProgram("ovira-bench-peer"),
                         QStringList{QStringLiteral("receive"), at.bare, QString::number(count)});
    if (!receiver.expect("ready")) {
        round.error = QStringLiteral("the bare receiver did not start: ") + receiver.errors();
        return round;
    }
    Sender sender(at.device, at.bare, count);
    StallMeter meter;
    meter.start();
    std::optional<QList<QByteArray>> done;
    serveUntil([&] { return (done = receiver.expect("done", 0)).has_value(); }, 300'000);
    round.stallMs = meter.stop();
    if (!sender.started() || sender.last().isEmpty() || !done || done->value(2).toInt() != count) {
        round.error = QStringLiteral("the bare receiver did not get every message");
        return round;
    }
    round.rate = count / (double(done->value(1).toLongLong() - sender.startNs) / 1e9);
    round.ok = true;
    return round;
}

// The monitor's listener, fed by the sender, until the grid shows the last
// message, selected, with its full line.
Round monitorRound(ShownMonitor& shown, const Addresses& at, int count) {
    Round round;
    MonitorModel& model = shown.frm.monitor().model();
    model.clear();
    Sender sender(at.device, at.listener, count);
    StallMeter meter;
    meter.start();
    // The rows come in the order sent, from this sender only: the last row
    // in place is the last message shown.
    const bool all = serveUntil([&] { return model.rowCount() >= std::min(count, model.rowCap()); }, 300'000);
    const long long endNs = monotonicNowNs();
    round.stallMs = meter.stop();
    if (!sender.started() || !all || !shown.holds(count, sender.last())) {
        round.error = QStringLiteral("the grid did not show every message");
        return round;
    }
    round.rate = count / (double(endNs - sender.startNs) / 1e9);
    round.ok = true;
    return round;
}

void BM_MonitorOnTheSocket(benchmark::State& state) {
    const int count = int(state.range(0));
    const Addresses at(count >= 100'000 ? 2 : 1);
    Installation house;
    BenchResponder device(at.device);
    if (!house.ready || !device.ready()) {
        state.SkipWithError("no connection device");
        return;
    }
    ShownMonitor shown(house.workspace);
    BusMonitor& monitor = shown.frm.monitor();
    monitor.link().setLocalAddress(QHostAddress(at.listener));
    monitor.ConnectMonitor(at.device, QString::number(AccessKey, 16), LinkTimings{});
    if (!monitor.link().waitForRequests(10'000) || !monitor.isConnected()) {
        state.SkipWithError("the monitor did not connect");
        return;
    }
    std::vector<double> ours, bare, ratios;
    qint64 stall = 0, idleStall = 0;
    // Bare and monitor rounds in turn, bare first and last, each monitor
    // round against the mean of the bare rounds on either side: a busy
    // moment of the machine falls on both alike, and no round follows one
    // to its own address. Right after a round to the same address, the
    // sender's every connect searches past the ports whose connections to
    // it are still closing, and the round takes about twice as long,
    // whoever receives it; rounds turned about in pairs (bare, monitor;
    // monitor, bare; ...) put that on one side or the other by turns, and
    // the median ratio on whichever side got it more often.
    Round before = bareRound(at, count);
    if (before.ok)
        bare.push_back(before.rate);
    for (auto _ : state) {
        const Round round = monitorRound(shown, at, count);
        const Round after = bareRound(at, count);
        if (!before.ok || !round.ok || !after.ok) {
            state.SkipWithError(qPrintable(!before.ok  ? before.error
                                           : !round.ok ? round.error
                                                       : after.error));
            return;
        }
        bare.push_back(after.rate);
        ours.push_back(round.rate);
        ratios.push_back(round.rate / ((before.rate + after.rate) / 2));
        idleStall = std::max({idleStall, before.stallMs, after.stallMs});
        stall = std::max(stall, round.stallMs);
        state.SetIterationTime(count / round.rate);
        before = after;
    }
    monitor.DisconnectMonitor();
    monitor.link().waitForRequests(10'000);

    const double rate = median(ours), floor = median(bare);
    state.counters["msgs_per_s"] = rate;
    state.counters["bare_msgs_per_s"] = floor;
    state.counters["rate_ratio"] = median(ratios);
    state.counters["stall_ms"] = double(stall);
    state.counters["idle_stall_ms"] = double(idleStall);
    const QString size = QLocale(QLocale::English).toString(count);
    // Each round against the bare rounds beside it: a busy moment of the
    // machine moves both.
    BenchTable::Row rateRow =
        BenchTable::compare(QStringLiteral("bus monitor, %1 messages through the socket").arg(size), rate,
                            floor, QStringLiteral("msg/s"), QStringLiteral("bare POSIX receiver"), RateTarget,
                            BenchTable::Bound::AtLeast);
    rateRow.ratio = median(ratios);
    BenchTable::add(rateRow);
    BenchTable::Row row =
        BenchTable::belowLimit(QStringLiteral("bus monitor, %1 messages: longest stall").arg(size),
                               double(stall), StallLimitMs, QStringLiteral("ms"));
    row.note = QStringLiteral("the idle GUI thread's longest stall while the bare receiver ran: %1 ms")
                   .arg(idleStall);
    BenchTable::add(row);
}
BENCHMARK(BM_MonitorOnTheSocket)->Arg(10'000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonitorOnTheSocket)->Arg(100'000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
