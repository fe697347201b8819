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
//
// A round waits for as long as the messages keep moving, however slow the
// machine; when it fails it says whether messages were lost (how many the
// listener accepted, how many rows the grid shows) or nothing moved any
// more before every one had been sent (timed out).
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
#include <atomic>
#include <memory>
#include <vector>

namespace {

using namespace monitorrig;

constexpr double RateTarget = 0.9;
constexpr double StallLimitMs = 50;
constexpr quint32 AccessKey = BenchResponder::AccessKey;
// How long a round waits while nothing moves (no message taken, no row
// added) before it gives up: far beyond the listener's own read time-out and
// the system's second try of a connection it turned away (1, 3, 7 s ...).
constexpr int QuietLimitMs = 120'000;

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

    // How the sending ended, as far as it has.
    struct Outcome {
        bool finished = false;
        QByteArray last; // the last message
        int unsent = 0;  // messages whose connection the listener's end closed before they were written
        QString failure; // what it said when it gave up
    };
    // Waits at most `milliseconds` for its word.
    Outcome outcome(int milliseconds) {
        Outcome o;
        while (const auto line = process.readLine(milliseconds)) {
            const QList<QByteArray> words = line->split(' ');
            if (words.value(0) == "sent") {
                o.finished = true;
                o.last = QByteArray::fromHex(words.value(2));
                o.unsent = words.value(3).toInt();
                return o;
            }
            if (words.value(0) == "error") {
                o.failure = QString::fromUtf8(*line);
                return o;
            }
        }
        return o;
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
    long got = 0; // as the receiver tells it on its way
    serveWhileMoving(
        [&] {
            while (!done) {
                const auto line = receiver.readLine(0);
                if (!line)
                    break;
                if (line->startsWith("done "))
                    done = line->split(' ');
                else if (line->startsWith("got "))
                    got = line->split(' ').value(1).toLong();
            }
            return done.has_value();
        },
        [&] { return got; }, QuietLimitMs);
    round.stallMs = meter.stop();
    const Sender::Outcome sent = sender.outcome(done ? QuietLimitMs : 1000);
    if (!sender.started() || !sent.finished || !done || done->value(2).toInt() != count) {
        round.error = QStringLiteral("the bare receiver got %1 of %2 messages (%3)")
                          .arg(done ? done->value(2).toLong() : got)
                          .arg(count)
                          .arg(!sent.failure.isEmpty() ? QStringLiteral("the sender failed: ") + sent.failure
                               : sent.finished         ? QStringLiteral("nothing more came")
                                                       : QStringLiteral("timed out before it had all"));
        return round;
    }
    round.rate = count / (double(done->value(1).toLongLong() - sender.startNs) / 1e9);
    round.ok = true;
    return round;
}

// Why a round of the monitor failed: messages lost on the way, or a wait
// that ended before every message had been sent.
QString monitorFailure(const Sender::Outcome& sent, int count, int expected, int accepted, int rows,
                       bool connected) {
    const QString seen =
        QStringLiteral("the listener accepted %1 and the grid shows %2 rows").arg(accepted).arg(rows);
    QString why;
    if (!sent.failure.isEmpty())
        why = QStringLiteral("the sender failed (%1); %2").arg(sent.failure, seen);
    else if (!sent.finished)
        why = QStringLiteral("timed out waiting: nothing moved for %1 s before all %2 messages were sent; %3")
                  .arg(QuietLimitMs / 1000)
                  .arg(count)
                  .arg(seen);
    else if (rows >= expected)
        why = QStringLiteral(
            "the grid shows every message, but not the last one sent selected with its full line");
    else
        why = QStringLiteral("lost: of %1 messages sent, %2 (nothing more came for %3 s)")
                  .arg(count)
                  .arg(seen)
                  .arg(QuietLimitMs / 1000);
    if (sent.unsent > 0)
        why += QStringLiteral("; the listener's end closed %1 connections before their message was written")
                   .arg(sent.unsent);
    if (!connected)
        why += QStringLiteral("; the monitor was disconnected meanwhile");
    return why;
}

// The monitor's listener, fed by the sender, until the grid shows the last
// message, selected, with its full line.
Round monitorRound(ShownMonitor& shown, const Addresses& at, int count) {
    Round round;
    BusMonitor& monitor = shown.frm.monitor();
    MonitorModel& model = monitor.model();
    model.clear();
    // Counted on the hub's thread as the listener hands each message over;
    // shared, so that a message after the round has somewhere to be counted.
    const auto accepted = std::make_shared<std::atomic<int>>(0);
    const QMetaObject::Connection counting = QObject::connect(&shown.mailbox(), &ListenerMailbox::arrived,
                                                              [accepted](const QByteArray&) { ++*accepted; });
    Sender sender(at.device, at.listener, count);
    StallMeter meter;
    meter.start();
    // The rows come in the order sent, from this sender only: the last row
    // in place is the last message shown.
    const int expected = std::min(count, model.rowCap());
    const bool all = serveWhileMoving([&] { return model.rowCount() >= expected; },
                                      [&] { return qint64(*accepted) + model.rowCount(); }, QuietLimitMs);
    const long long endNs = monotonicNowNs();
    round.stallMs = meter.stop();
    QObject::disconnect(counting);
    const Sender::Outcome sent = sender.outcome(all ? QuietLimitMs : 1000);
    if (!sender.started()) {
        round.error = QStringLiteral("the sender did not start: ") + sender.process.errors();
        return round;
    }
    if (!all || !sent.finished || !shown.holds(count, sent.last)) {
        round.error =
            QStringLiteral("the grid did not show every message: ") +
            monitorFailure(sent, count, expected, *accepted, model.rowCount(), monitor.isConnected());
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
