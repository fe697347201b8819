/*
 * Builds the shared setup for link tests: a connection device simulator, a listener hub and
 * sessions pointed at that simulator. The constructor keeps drawing random address blocks until
 * the simulator starts. If every attempt fails, `sim` stays null while the hub is still built, so
 * tests must check `sim` first. SessionOutput only records what a session emits through its log
 * and error signals.
 */
#pragma once

// A simulator and our listener on two fresh loopback addresses of one
// 127.x.y.0 block (device .2, program .1), both on port 3187, so that tests
// running at the same time never meet.
#include "ConnectionDeviceSim.h"
#include "link/session/LinkSession.h"
#include "link/session/ListenerHub.h"
#include "link/session/ListenerMailbox.h"

#include <QRandomGenerator>
#include <QStringList>

#include <memory>

struct LinkRig {
    // Small timeouts and pauses make a silent or refusing simulator fail fast inside a test's
    // waits, with at most five tries per send.
    static LinkTimings shortTimings() {
        LinkTimings t;
        t.TCPTimeOut = 200;
        t.ResponseTimeOut = 400;
        t.MaxSendTries = 5;
        t.RetryPause = 20;
        return t;
    }

    static std::array<quint8, 3> address(int device) { return {1, 1, quint8(device)}; }

    // Two bus devices, 1.1.1 and 1.1.2.
    static ConnectionDeviceSim::Config defaultConfig() {
        ConnectionDeviceSim::Config config;
        config.devices = {SimBusDevice({0, 1, 0, 0, 0, 1}, address(1)),
                          SimBusDevice({0, 1, 0, 0, 0, 2}, address(2))};
        return config;
    }

    explicit LinkRig(ConnectionDeviceSim::Config config = defaultConfig(), LinkTimings t = shortTimings())
        : timings(t) {
        // A block whose simulator fails to start is dropped for a new random one. After 50
        // failures the loop ends with `sim` still null.
        for (int attempt = 0; attempt < 50 && !sim; ++attempt) {
            const quint32 block = 0x7F000000u | (QRandomGenerator::global()->bounded(1u, 0xFFFFu) << 8);
            device = QHostAddress(block | 2);
            local = QHostAddress(block | 1);
            other = QHostAddress(block | 3);
            config.listenAddress = device;
            auto candidate = std::make_unique<ConnectionDeviceSim>(config);
            if (candidate->start())
                sim = std::move(candidate);
        }
        // Built after the loop with the same timings, whether or not a simulator started.
        hub = std::make_unique<ListenerHub>(timings);
    }

    // Each session shares the rig's hub and timings, targets the simulator's address from the
    // rig's local address and uses the simulator's default key. The caller owns the returned
    // session.
    std::unique_ptr<LinkSession> session(LinkSession::Variant variant = LinkSession::Variant::Full) {
        auto s = std::make_unique<LinkSession>(variant, hub.get(), timings);
        s->setHost(device.toString());
        s->setLocalAddress(local);
        s->setAccessKey(ConnectionDeviceSim::DefaultAccessKey);
        return s;
    }

    LinkTimings timings;
    QHostAddress device, local, other;
    std::unique_ptr<ConnectionDeviceSim> sim;
    std::unique_ptr<ListenerHub> hub;
};

// Collects what a session writes to its log and message boxes.
struct SessionOutput {
    explicit SessionOutput(LinkSession& session) {
        QObject::connect(&session, &LinkSession::logLine, [this](const QString& l) { log << l; });
        QObject::connect(&session, &LinkSession::errorMessage, [this](const QString& m) { messages << m; });
    }
    QStringList log;
    QStringList messages;
};
