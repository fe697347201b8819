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

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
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
ConnectionDeviceSim::Config simulatorWith(const QString& address, int devices) {
    ConnectionDeviceSim::Config config;
    config.listenAddress = QHostAddress(address);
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
    ProgrammingRig(const QString& simulator, const QString& local, int devices)
        : config(simulatorWith(simulator, devices))
        , sim(config)
        , link(LinkSession::Variant::Full, &hub) {
        started = sim.start();
        link.setLocalAddress(QHostAddress(local));
        fillProject(project, devices);
    }

    // One run of the job; false unless every device's task is done.
    bool program(const ProgrammingOptions& options) {
        ProgrammingJob job(project, options);
        job.run(link);
        for (int t = 0; t < job.tasks().size(); ++t) {
            if (job.tasks().state(t) != TaskState::Done)
                return false;
        }
        return true;
    }

    const ConnectionDeviceSim::Config config;
    ConnectionDeviceSim sim;
    ListenerHub hub;
    LinkSession link;
    Project project;
    bool started = false;
};

// Whether every simulated device holds its image: what programming is for.
bool everyDeviceProgrammed(const ConnectionDeviceSim& sim, const Project& project) {
    for (int d = 0; d < sim.deviceCount(); ++d) {
        const Bytes& image = project.device(d).EEPROM;
        const std::vector<quint8>& memory = sim.device(d).eeprom;
        if (memory.size() < image.size() || !std::equal(image.begin(), image.end(), memory.begin()))
            return false;
    }
    return true;
}

// The job, and under it the floor: the job's requests sent again by a plain
// POSIX-socket client. Each run of either meets a new simulator, so no
// registration is left over from an earlier run; both must leave every
// device programmed. The first job run is in what is still cold.
// Every run's simulators take addresses of their own: a thousand connections
// a run, closed first by the simulator, leave its ports waiting out their
// close for a minute, and a few runs on one address would exhaust them.
void BM_ProgramFiftyDevicesVsFloor(benchmark::State& state) {
    double jobMs = 0, floorMs = 0, firstMs = -1;
    int run = 0;
    for (auto _ : state) {
        const QString host = QString::number(2 + run++ % 250);
        ProgrammingRig rig(QStringLiteral("127.77.2.") + host, QStringLiteral("127.77.2.1"), Devices);
        if (!rig.started) {
            state.SkipWithError("simulator address in use");
            return;
        }
        ProgrammingOptions options = optionsFor(rig.config.listenAddress, Devices);
        options.writeTimings = {0, 0, 0, 0};
        QElapsedTimer timer;
        timer.start();
        const bool done = rig.program(options);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!done || !everyDeviceProgrammed(rig.sim, rig.project)) {
            state.SkipWithError("a device failed");
            return;
        }
        jobMs += ms;
        if (firstMs < 0)
            firstMs = ms;
        state.SetIterationTime(ms / 1000);

        // A fresh simulator and its project.
        ProgrammingRig floorRig(QStringLiteral("127.77.3.") + host, QStringLiteral("127.77.3.1"), Devices);
        BareClient client(floorRig.config.listenAddress, floorRig.config.port, QHostAddress("127.77.3.1"));
        if (!floorRig.started || !client.listening()) {
            state.SkipWithError("floor address in use");
            return;
        }
        QString error;
        timer.restart();
        if (!client.replay(rig.sim.requests(), error)) {
            state.SkipWithError(qPrintable(QStringLiteral("floor: ") + error));
            return;
        }
        floorMs += double(timer.nsecsElapsed()) / 1e6;
        if (!everyDeviceProgrammed(floorRig.sim, floorRig.project)) {
            state.SkipWithError("the floor's requests did not program every device");
            return;
        }
    }
    state.counters["first_ms"] = firstMs;
    state.counters["floor_ms"] = floorMs / double(state.iterations());
    state.counters["job_vs_floor"] = jobMs / floorMs;
    state.counters["devices/s"] =
        benchmark::Counter(double(Devices), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ProgramFiftyDevicesVsFloor)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

// The waits the protocol demands, in ms: after a write before its read-back,
// further before a bus device's read-back, after a new address before the
// device answers (and before each of its ID reads when a read cannot take
// the whole ID), and before a further attempt.
constexpr double AfterWriteMs = 250, BusReadBackMs = 500, AddressSettleMs = 750, RetryPauseMs = 100;

double demandedWaitsMs(const std::vector<ConnectionDeviceSim::Request>& requests) {
    double ms = 0;
    const Bytes* lastWrite = nullptr;
    for (const ConnectionDeviceSim::Request& r : requests) {
        const Bytes& c = r.command;
        const bool bus = c.size() > 5 && c[0] == LinkFrames::Bus;
        if (bus && (c[5] == 0x01 || c[5] == 0x03)) {
            ms += AfterWriteMs + BusReadBackMs;
            if (lastWrite && *lastWrite == c)
                ms += RetryPauseMs;
            lastWrite = &c;
        } else if (!c.empty() && c[0] == LinkFrames::SetAddress) {
            ms += AddressSettleMs;
        } else if (bus && c[5] == 0x00 && c.size() > 7 && c[6] < 6 && c[7] < 6) {
            ms += AddressSettleMs; // an ID read-back in parts
        }
    }
    return ms;
}

// With the real waits the job should cost little beyond the waits (five
// devices: some tens of seconds).
void BM_ProgramFiveDevicesRealWaits(benchmark::State& state) {
    constexpr int Few = 5;
    double elapsedMs = 0, demandedMs = 0;
    for (auto _ : state) {
        ProgrammingRig rig(QStringLiteral("127.77.4.2"), QStringLiteral("127.77.4.1"), Few);
        if (!rig.started) {
            state.SkipWithError("simulator address in use");
            return;
        }
        const ProgrammingOptions options = optionsFor(rig.config.listenAddress, Few);
        QElapsedTimer timer;
        timer.start();
        if (!rig.program(options) || !everyDeviceProgrammed(rig.sim, rig.project)) {
            state.SkipWithError("a device failed");
            return;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        elapsedMs += ms;
        demandedMs += demandedWaitsMs(rig.sim.requests());
    }
    state.counters["waits_ms"] = demandedMs / double(state.iterations());
    state.counters["job_vs_waits"] = elapsedMs / demandedMs;
}
BENCHMARK(BM_ProgramFiveDevicesRealWaits)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace
