// Request round trips against the simulated connection device on loopback:
// the floor under every programming and relay job.
#include "ConnectionDeviceSim.h"
#include "link/frames/LinkFrames.h"
#include "link/session/LinkSession.h"
#include "link/session/ListenerHub.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Rig {
    Rig() {
        ConnectionDeviceSim::Config config;
        config.listenAddress = QHostAddress(QStringLiteral("127.77.1.2"));
        config.devices = {SimBusDevice({0, 1, 0, 0, 0, 1}, {1, 1, 1})};
        sim = std::make_unique<ConnectionDeviceSim>(config);
        started = sim->start();
        hub = std::make_unique<ListenerHub>();
        link = std::make_unique<LinkSession>(LinkSession::Variant::Full, hub.get());
        link->setHost(config.listenAddress.toString());
        link->setLocalAddress(QHostAddress(QStringLiteral("127.77.1.1")));
        link->setAccessKey(ConnectionDeviceSim::DefaultAccessKey);
    }
    std::unique_ptr<ConnectionDeviceSim> sim;
    std::unique_ptr<ListenerHub> hub;
    std::unique_ptr<LinkSession> link;
    bool started = false;
};

void BM_StatusRoundTrip(benchmark::State& state) {
    Rig rig;
    if (!rig.started) {
        state.SkipWithError("simulator address in use");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.link->TrySend({0x03}));
}
BENCHMARK(BM_StatusRoundTrip)->Unit(benchmark::kMicrosecond);

// A bus read of 16 bytes answered through the listener: what one verified chunk costs on the wire.
void BM_BusReadThroughListener(benchmark::State& state) {
    Rig rig;
    if (!rig.started || !rig.link->EstablishConnection()) {
        state.SkipWithError("no connection to the simulator");
        return;
    }
    const Bytes request = LinkFrames::busCommand({1, 1, 1}, 0x00, {0x20, 0x10});
    Bytes answer(6 + 16, 0xFF); // From, 80, address, count, then the erased bytes
    const quint8 head[] = {1, 1, 1, LinkFrames::ReadAnswer, 0x20, 0x10};
    std::copy(std::begin(head), std::end(head), answer.begin());
    for (auto _ : state) {
        rig.link->WaitFor = answer;
        if (!rig.link->TrySendAndRespect(request, {}))
            state.SkipWithError("read-back did not arrive");
    }
    rig.link->UnregisterListener();
}
BENCHMARK(BM_BusReadThroughListener)->Unit(benchmark::kMicrosecond);

} // namespace
