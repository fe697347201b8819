#pragma once

// Bus traffic on demand for a simulated connection device: a stream of bus
// messages of every kind (commands, responses, broadcasts, messages without
// data and long ones), forwarded to the registered listeners at a chosen rate,
// as a busy installation would send them.
//
// Threading contract: a BusTraffic is made, started, stopped and destroyed on
// one thread; it owns a thread of its own on which its timer runs and from
// which it hands messages to the simulator (whose members may be called from
// any thread). Shut-down: stop() (or the destructor) ends the timer and waits
// for its thread.
#include <QThread>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class ConnectionDeviceSim;

class BusTraffic {
public:
    using Bytes = std::vector<quint8>;
    using Address = std::array<quint8, 3>;

    // The kinds of the stream, in turn.
    enum class Kind { Command, Response, Broadcast, Bare, Long, KindCount };

    explicit BusTraffic(ConnectionDeviceSim& sim);
    ~BusTraffic();
    BusTraffic(const BusTraffic&) = delete;
    BusTraffic& operator=(const BusTraffic&) = delete;

    // Message n of the stream among these device addresses (none: 1.1.1 and
    // 1.1.2). Its kind is n modulo KindCount; its data vary with n.
    static Bytes message(quint64 n, const std::vector<Address>& devices = {});
    static Kind kindOf(quint64 n) { return Kind(n % quint64(Kind::KindCount)); }

    // The answer a bus device gives to a command addressed to it that is not
    // one of its memory commands (00 to 04) nor a broadcast: the code + 0x80
    // and the command's arguments. False (and `answer` untouched) for others.
    static bool answerOf(const Bytes& deviceCommand, Bytes& answer);

    // Sends `perSecond` messages a second among the simulator's devices,
    // `count` in all (0: until stopped).
    void start(double perSecond, quint64 count = 0);
    void stop();
    bool isRunning() const;
    // Messages handed to the simulator so far.
    quint64 sent() const { return Sent; }

private:
    ConnectionDeviceSim& Sim;
    std::unique_ptr<QThread> Thread; // one per start
    std::atomic<quint64> Sent{0};
};
