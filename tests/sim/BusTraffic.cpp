/*
 * Produces a repeatable stream of bus messages and feeds it to a ConnectionDeviceSim at a set
 * rate. message() depends only on n and the address list, so a check can rebuild message n.
 * start() captures the device addresses, then runs a 10 ms timer on a thread of its own. Each tick
 * hands the simulator every message due by the elapsed time and counts them in Sent. stop() ends
 * that thread and waits for it.
 */
#include "BusTraffic.h"

#include "ConnectionDeviceSim.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cmath>

namespace {

constexpr quint8 Commands[] = {0x05, 0x20, 0x21, 0x30}; // none of them a broadcast or memory command
constexpr int TickMs = 10;
// At most this many messages go in one tick. The rest stay due and follow on later ticks, because
// due is counted from elapsed time.
constexpr int MostPerTick = 5000;

bool isBroadcastCode(quint8 code) {
    return code >= 0x0A && code <= 0x13;
}

} // namespace

BusTraffic::BusTraffic(ConnectionDeviceSim& sim)
    : Sim(sim) {}

BusTraffic::~BusTraffic() {
    stop();
}

// With the fallback list, message 0, a Command, goes to 1.1.1 from 1.1.2. The command code steps
// once per five messages: 0 to 4 use 0x05, 5 to 9 use 0x20, and the cycle restarts at 20.
BusTraffic::Bytes BusTraffic::message(quint64 n, const std::vector<Address>& devices) {
    static const std::vector<Address> Fallback{{1, 1, 1}, {1, 1, 2}};
    const std::vector<Address>& bus = devices.empty() ? Fallback : devices;
    const Address& one = bus[n % bus.size()];
    const Address& other = bus[(n + 1) % bus.size()];
    const Address all{0, 0, 0};
    const quint8 command = Commands[(n / quint64(Kind::KindCount)) % std::size(Commands)];
    const auto vary = quint8(n);

    Address to = one;
    Address from = other;
    Bytes rest;
    switch (kindOf(n)) {
    case Kind::Command:
        rest = {command, vary};
        break;
    case Kind::Response:
        to = all;
        from = one;
        rest = {quint8(command + 0x80), vary, quint8(vary ^ 0xFF)};
        break;
    case Kind::Broadcast:
        to = all;
        from = one;
        // n % 10 keeps the code within 0x0A to 0x13, the range isBroadcastCode accepts.
        rest = {quint8(0x0A + n % 10), vary};
        break;
    case Kind::Bare:
        rest = {command};
        break;
    case Kind::Long:
        rest = {command};
        for (int i = 0; i < 32; ++i)
            rest.push_back(quint8(vary + i));
        break;
    case Kind::KindCount:
        break;
    }
    Bytes out;
    out.reserve(6 + rest.size());
    for (const Address& part : {to, from})
        out.insert(out.end(), part.begin(), part.end());
    for (const quint8 b : rest)
        out.push_back(b);
    return out;
}

// For example, {0x20, 7} gives {0xA0, 7}. Memory codes 00 to 04, codes from 0x80 up and broadcast
// codes get no answer.
bool BusTraffic::answerOf(const Bytes& deviceCommand, Bytes& answer) {
    if (deviceCommand.empty() || deviceCommand[0] <= 0x04 || deviceCommand[0] >= 0x80 ||
        isBroadcastCode(deviceCommand[0]))
        return false;
    answer = deviceCommand;
    answer[0] = quint8(deviceCommand[0] + 0x80);
    return true;
}

void BusTraffic::start(double perSecond, quint64 count) {
    // A restart first ends any running stream, then counts again from zero against a new clock.
    stop();
    Sent = 0;
    std::vector<Address> devices;
    for (int i = 0; i < Sim.deviceCount(); ++i)
        devices.push_back(Sim.device(i).address());
    Thread = std::make_unique<QThread>();
    Thread->setObjectName(QStringLiteral("BusTraffic"));
    auto* timer = new QTimer;
    timer->setInterval(TickMs);
    timer->moveToThread(Thread.get());
    auto* clock = new QElapsedTimer;
    // The timer is started in this slot, on the worker thread it was moved to, because a QTimer
    // can only be started from its own thread.
    QObject::connect(Thread.get(), &QThread::started, timer, [timer, clock] {
        clock->start();
        timer->start();
    });
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, clock, devices, perSecond, count] {
        // As many as are due by now, so the rate holds whatever the timer's jitter.
        auto due = quint64(std::llround(double(clock->elapsed()) * perSecond / 1000.0));
        // For 1000 a second and 250 ms elapsed, 250 messages are due; with 200 already sent, this
        // tick sends 50.
        if (count > 0)
            due = std::min(due, count);
        std::vector<Bytes> batch;
        for (quint64 n = Sent; n < due && batch.size() < size_t(MostPerTick); ++n)
            batch.push_back(message(n, devices));
        if (!batch.empty()) {
            Sim.injectBusMessages(batch);
            Sent += batch.size();
        }
        // The thread keeps running after the last message, and isRunning stays true until stop().
        if (count > 0 && Sent >= count)
            timer->stop();
    });
    // The timer and clock have no parent, so they are deleted here, on the worker thread, once its
    // loop ends.
    QObject::connect(Thread.get(), &QThread::finished, timer, [timer, clock] {
        delete timer;
        delete clock;
    });
    Thread->start();
}

void BusTraffic::stop() {
    if (!Thread)
        return;
    Thread->quit();
    Thread->wait();
    Thread.reset();
}

bool BusTraffic::isRunning() const {
    return Thread && Thread->isRunning();
}
