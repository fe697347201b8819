#pragma once

// A simulated connection device with its bus devices: a real TCP peer for the
// link tests, the benchmarks and the ovira-sim program.
//
// Threading contract: the simulator owns a thread of its own, on which its
// server socket, the request connections and the forwarding connections live.
// Every public member may be called from any other thread; the simulated
// state is guarded by one mutex. Shut-down: the destructor closes every socket
// on the simulator's thread, then quits that thread and waits for it.
//
// What it speaks: request frames 31 87, a four-byte access key (most
// significant byte first) and the command bytes; one-byte status replies or
// framed replies 31 87 + data; link commands 00 (read own memory), 01 (write
// own memory), 02 (identification), 03, 0A (bus frame), 0C (set the bus address
// of the device with an ID), 28 (register a listener), 2A (unregister), 2C
// (alive check). Bus devices answer device commands 00 and 02 (reads) with
// 80/82 answers, take 01 and 03 (writes) and 04. Answers go to every
// registered listener, one TCP connection per message to the listener's
// address; monitor listeners (registered with 28 01) also see every bus frame.
#include "SimBusDevice.h"

#include <QHostAddress>
#include <QMutex>
#include <QString>
#include <QThread>

#include <deque>
#include <vector>

class SimServer;

class ConnectionDeviceSim {
public:
    using Bytes = std::vector<quint8>;

    static constexpr quint32 DefaultAccessKey = 0x1234ABCD;

    enum class Fault {
        None,
        Silent,             // accepts the request, never replies
        WrongKey,           // answers FC whatever the key
        PortLocked,         // answers FE
        CommandErrors,      // answers FD
        LostReadBack,       // bus devices do not answer reads
        CorruptReadBack,    // bus devices answer reads with the last byte inverted
        SlowReplies,        // replies after slowReplyMs
        TrickledReplies,    // sends each reply one byte every trickleMs
        RefusedConnections, // not listening: connections are refused
    };
    enum class AliveAnswer { Short, Long }; // 01, or AC 01

    // Memory of a device brought onto the bus by a set-address request.
    static constexpr int AdoptedDeviceSize = 65536;

    struct Config {
        QHostAddress listenAddress{QStringLiteral("127.0.0.2")};
        quint16 port = 3187;
        quint16 listenerPort = 3187; // where the registered listeners are reached
        quint32 accessKey = DefaultAccessKey;
        AliveAnswer alive = AliveAnswer::Short;
        int slowReplyMs = 500;
        int trickleMs = 15;
        Bytes ownMemory = Bytes(1024, 0xFF); // the connection device's own memory, its ID first
        std::vector<SimBusDevice> devices;
        // A set-address request for an ID that no device has brings a new
        // device with that ID onto the bus, as installing one would; the
        // program turns this on so any project can be tried. Where a device
        // of the simulator already has that address, that device takes the
        // ID (and the memory a new one would have) instead.
        bool adoptUnknownIds = false;
    };

    struct Request {
        Bytes frame; // as received
        quint32 key = 0;
        Bytes command;
    };

    explicit ConnectionDeviceSim(const Config& config);
    ~ConnectionDeviceSim();
    ConnectionDeviceSim(const ConnectionDeviceSim&) = delete;
    ConnectionDeviceSim& operator=(const ConnectionDeviceSim&) = delete;

    // Starts listening; false when the address cannot be bound.
    bool start();
    QString errorString() const;

    // A fault for the next `times` requests (read-back faults: answers), or
    // until changed when times is negative; none when it is 0. Refused
    // connections last until changed.
    void setFault(Fault fault, int times = -1);
    // Raw bytes to answer the next requests with, one entry per request,
    // instead of what the device would answer (the request still takes effect).
    void queueReplies(const std::vector<Bytes>& replies);
    // Forwards a bus message (To, From, command, data) to every listener.
    void injectBusMessage(const Bytes& message);
    // The same for several, in order.
    void injectBusMessages(const std::vector<Bytes>& messages);

    // --- what happened -------------------------------------------------
    std::vector<Request> requests() const;
    int connectionCount() const;
    std::vector<Bytes> forwarded() const; // listener messages delivered
    // Waits until at least `count` messages have been delivered.
    bool waitForForwarded(size_t count, int milliseconds) const;
    SimBusDevice device(int index) const;
    int deviceCount() const;
    void setDevice(int index, const SimBusDevice& device);
    Bytes ownMemory() const;
    std::vector<quint8> listeners() const; // the granted listener numbers still registered
    void clearLog();

private:
    friend class SimServer;

    struct Listener {
        quint8 id = 0;
        QHostAddress address;
        bool monitor = false;
    };

    struct Outcome {
        Bytes reply;
        bool silent = false; // no reply at all
        int delayMs = 0;
        int trickleMs = 0; // one byte at a time, this far apart
    };
    using Outbox = std::vector<std::pair<QHostAddress, Bytes>>;

    // Called on the simulator's thread with the mutex held: the reply to one
    // request and the listener messages it causes.
    Outcome handleRequest(const Bytes& frame, const QHostAddress& peer, Outbox& out);
    Bytes dispatch(quint32 key, const Bytes& command, const QHostAddress& peer, Outbox& out);
    Bytes handleBus(const Bytes& command, Outbox& out);
    Bytes deviceCommand(SimBusDevice& device, const Bytes& command, bool& answered);
    bool consumeFault(Fault fault);
    void toListeners(const Bytes& message, bool monitorsOnly, Outbox& out) const;

    Config Cfg;
    mutable QMutex Mutex;
    Fault CurrentFault = Fault::None;
    int FaultTimes = -1;
    std::deque<Bytes> QueuedReplies;
    std::vector<Request> Requests;
    int Connections = 0;
    std::vector<Bytes> Forwarded;
    std::vector<Listener> Listeners;
    quint8 NextListener = 1;
    int WrongKeys = 0;
    QString Error;

    QThread Thread;
    SimServer* Server = nullptr;
};
