// Programming a generated project of 50 bus devices through the simulated
// connection device on loopback, with the waits of verified writes at zero:
// what the job itself costs on top of the round trips.
#include "BareClient.h"
#include "ConnectionDeviceSim.h"
#include "editor/project/ByteState.h"
#include "editor/project/Project.h"
#include "link/frames/LinkFrames.h"
#include "link/programming/ProgrammerChoices.h"
#include "link/programming/ProgrammingJob.h"
#include "link/session/LinkSession.h"
#include "link/session/ListenerHub.h"
#include "link/session/ListenerMailbox.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Devices = 50;
constexpr int ImageSize = 64;

DeviceId idOf(int d) {
    return {0x0B, 0x01, 0, 0, 0, quint8(d + 1)};
}

void fillProject(Project& p, int devices = Devices) {
    p.store().LoadDeviceIniFromBytes(
        "Bench", QByteArray("[General]\nEEPROMSize=64\nProtocols=tvnw1\nMaxWrEEBytesAtOnce=8\n"));
    for (int d = 0; d < devices; ++d) {
        auto item = std::make_unique<TDeviceItem>();
        item->DeviceType = QStringLiteral("Bench");
        item->EEPROM.assign(ImageSize, 0);
        const DeviceId id = idOf(d);
        std::copy(id.begin(), id.end(), item->EEPROM.begin());
        item->EEPROM[6] = 1;
        item->EEPROM[7] = 1;
        item->EEPROM[8] = quint8(d + 1);
        for (int a = 9; a < ImageSize; ++a)
            item->EEPROM[size_t(a)] = quint8(a * 7 + d);
        item->tvnwBufferSize = 16;
        item->EEPROMFreeStart = ImageSize;
        Bytes states(ImageSize, ByteState::Definition);
        std::fill(states.begin(), states.begin() + 6, ByteState::DeviceId);
        std::fill(states.begin() + 6, states.begin() + 9, ByteState::Address);
        p.appendDevice(std::move(item), states);
    }
}

// A simulated connection device at `address` with `devices` bus devices
// 1.1.1, 1.1.2, ... carrying the generated IDs.
ConnectionDeviceSim::Config simulatorWith(const char* address, int devices) {
    ConnectionDeviceSim::Config config;
    config.listenAddress = QHostAddress(QString::fromLatin1(address));
    for (int d = 0; d < devices; ++d)
        config.devices.push_back(SimBusDevice(idOf(d), {1, 1, quint8(d + 1)}));
    return config;
}

// The external programmer at `host`; every run writes every image whole.
ProgrammingOptions optionsFor(const QHostAddress& host, int devices) {
    ProgrammingOptions options;
    options.programmer = ProgrammerChoices::External;
    options.onlyChanges = false;
    options.host = host.toString();
    options.accessKey = QStringLiteral("1234ABCD");
    for (int d = 0; d < devices; ++d)
        options.nodeTexts << QStringLiteral("Device %1").arg(d + 1);
    return options;
}

// The simulator, a listener hub and a link to it from `local`, and a
// generated project of `devices` devices.
struct ProgrammingRig {
    ProgrammingRig(const char* simulator, const char* local, int devices)
        : config(simulatorWith(simulator, devices))
        , sim(config)
        , link(LinkSession::Variant::Full, &hub) {
        started = sim.start();
        link.setLocalAddress(QHostAddress(QString::fromLatin1(local)));
        fillProject(project, devices);
    }

    // One run of the job; false when a device failed.
    bool program(const ProgrammingOptions& options) {
        ProgrammingJob job(project, options);
        job.run(link);
        return job.tasks().state(job.tasks().size() - 1) == TaskState::Done;
    }

    const ConnectionDeviceSim::Config config;
    ConnectionDeviceSim sim;
    ListenerHub hub;
    LinkSession link;
    Project project;
    bool started = false;
};

void BM_ProgramFiftyDevices(benchmark::State& state) {
    ProgrammingRig rig("127.77.2.2", "127.77.2.1", Devices);
    if (!rig.started) {
        state.SkipWithError("simulator address in use");
        return;
    }
    ProgrammingOptions options = optionsFor(rig.config.listenAddress, Devices);
    options.writeTimings = {0, 0, 0, 0};

    for (auto _ : state) {
        if (!rig.program(options)) {
            state.SkipWithError("a device failed");
            return;
        }
    }
    state.counters["devices/s"] =
        benchmark::Counter(double(Devices), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ProgramFiftyDevices)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The floor under the job: the same request frames sent by a bare client.
void BM_ReplayFiftyDevicesRequests(benchmark::State& state) {
    const ConnectionDeviceSim::Config config = simulatorWith("127.77.3.2", Devices);
    const QHostAddress local(QStringLiteral("127.77.3.1"));

    // Record what the job sends.
    std::vector<ConnectionDeviceSim::Request> requests;
    {
        ProgrammingRig rig("127.77.3.2", "127.77.3.1", Devices);
        if (!rig.started) {
            state.SkipWithError("simulator address in use");
            return;
        }
        ProgrammingOptions options = optionsFor(config.listenAddress, Devices);
        options.writeTimings = {0, 0, 0, 0};
        rig.program(options);
        requests = rig.sim.requests();
    }

    ConnectionDeviceSim sim(config);
    if (!sim.start()) {
        state.SkipWithError("simulator address in use");
        return;
    }
    BareClient client(config.listenAddress, config.port, local);
    if (!client.listening()) {
        state.SkipWithError("listener address in use");
        return;
    }
    for (auto _ : state) {
        QString error;
        if (!client.replay(requests, error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    state.counters["requests"] = double(requests.size());
}
BENCHMARK(BM_ReplayFiftyDevicesRequests)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// With the real waits the job should cost little beyond the waits that every
// bus write demands before its read-back and every address set by ID demands
// for the device to settle (five devices: some tens of seconds).
void BM_ProgramFiveDevicesRealWaits(benchmark::State& state) {
    constexpr int Few = 5;
    ProgrammingRig rig("127.77.4.2", "127.77.4.1", Few);
    if (!rig.started) {
        state.SkipWithError("simulator address in use");
        return;
    }
    const ProgrammingOptions options = optionsFor(rig.config.listenAddress, Few);

    double demandedMs = 0;
    for (auto _ : state) {
        if (!rig.program(options)) {
            state.SkipWithError("a device failed");
            return;
        }
    }
    // Every bus write waits before its read-back; every address set by ID
    // waits for the device to settle.
    const WriteTimings& waits = options.writeTimings;
    for (const ConnectionDeviceSim::Request& r : rig.sim.requests()) {
        const Bytes& c = r.command;
        if (c.size() > 5 && c[0] == 0x0A && (c[5] == 0x01 || c[5] == 0x03))
            demandedMs += waits.AfterWrite + waits.BusReadBack;
        else if (!c.empty() && c[0] == LinkFrames::SetAddress)
            demandedMs += waits.AddressSettle;
    }
    state.counters["waits_ms"] = demandedMs / double(state.iterations());
}
BENCHMARK(BM_ProgramFiveDevicesRealWaits)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
