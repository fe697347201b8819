// Programming a project's bus devices, as the Program Devices dialog does:
// - against the benchmarks' own minimal connection device (a responder in
//   plain sockets), with the waits of verified writes at zero, beside the
//   floor: the same responder sent the requests the protocol demands for the
//   same images by a bare client, the request list made here from the images
//   (not recorded from the job); target at most 1.2 times the floor;
// - the same with the protocol's real waits, against the waits themselves;
// - against the simulator (what `make sim` gives a user), with zero waits, at
//   10, 20, 40 and 80 devices: 80 devices within 1.2 times what a linear fit
//   of the three smaller sizes predicts;
// - a new sample Relay4, as a user adds it, through the simulator with the
//   real waits: what a user waits for one device, in seconds (below 10).
// After every run each device is checked to hold its image.
#include "BenchResponder.h"
#include "BenchTable.h"
#include "Median.h"
#include "PeerProcess.h"
#include "ProgrammingFloor.h"
#include "RunRecord.h"
#include "SilentPrompts.h"

#include "ConnectionDeviceSim.h"
#include "editor/project/ByteState.h"
#include "editor/project/Project.h"
#include "editor/tree/ObjectCommands.h"
#include "link/frames/LinkHandshake.h"
#include "link/frames/WritePacket.h"
#include "link/programming/ProgrammerChoices.h"
#include "link/programming/ProgrammingJob.h"
#include "link/session/LinkSession.h"
#include "link/session/ListenerHub.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <memory>

namespace {

constexpr int ImageSize = 64;
constexpr int BufferSize = 16;
constexpr int MaxWriteAtOnce = 8;
constexpr quint32 AccessKey = BenchResponder::AccessKey;
constexpr double FloorTarget = 1.2;
constexpr double WaitsTarget = 1.05;
constexpr double LinearTarget = 1.2;

DeviceId idOf(int d) {
    return {0x0B, 0x01, 0, 0, 0, quint8(d + 1)};
}

Bytes imageOf(int d) {
    Bytes image(ImageSize, 0);
    const DeviceId id = idOf(d);
    std::copy(id.begin(), id.end(), image.begin());
    image[6] = 1;
    image[7] = 1;
    image[8] = quint8(d + 1);
    for (int a = 9; a < ImageSize; ++a)
        image[size_t(a)] = quint8(a * 7 + d);
    return image;
}

void fillProject(Project& p, int devices) {
    p.store().LoadDeviceIniFromBytes("Bench", QByteArray("[General]\nEEPROMSize=64\nProtocols=tvnw1\n"
                                                         "MaxWrEEBytesAtOnce=") +
                                                  QByteArray::number(MaxWriteAtOnce) + '\n');
    for (int d = 0; d < devices; ++d) {
        auto item = std::make_unique<TDeviceItem>();
        item->DeviceType = QStringLiteral("Bench");
        item->EEPROM = imageOf(d);
        item->tvnwBufferSize = BufferSize;
        item->EEPROMFreeStart = ImageSize;
        Bytes states(ImageSize, ByteState::Definition);
        std::fill(states.begin(), states.begin() + 6, ByteState::DeviceId);
        std::fill(states.begin() + 6, states.begin() + 9, ByteState::Address);
        p.appendDevice(std::move(item), states);
    }
}

std::vector<floorclient::Device> floorDevices(int devices) {
    std::vector<floorclient::Device> out;
    for (int d = 0; d < devices; ++d)
        out.push_back({imageOf(d), BufferSize, MaxWriteAtOnce});
    return out;
}

Bytes bytesOf(const auto& array) {
    return Bytes(array.begin(), array.end());
}

// The external programmer at `host`; every run writes every image whole.
ProgrammingOptions optionsFor(const QString& host, int devices, const WriteTimings& waits) {
    ProgrammingOptions options;
    options.programmer = ProgrammerChoices::External;
    options.onlyChanges = false;
    options.host = host;
    options.accessKey = QString::number(AccessKey, 16);
    options.writeTimings = waits;
    for (int d = 0; d < devices; ++d)
        options.nodeTexts << QStringLiteral("Device %1").arg(d + 1);
    return options;
}

// One run of the job over `link`; the ms it took, negative unless every task is done.
double program(Project& project, LinkSession& link, const ProgrammingOptions& options) {
    ProgrammingJob job(project, options);
    QElapsedTimer timer;
    timer.start();
    job.run(link);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    for (int t = 0; t < job.tasks().size(); ++t) {
        if (job.tasks().state(t) != TaskState::Done)
            return -1;
    }
    return ms;
}

QString count(int n) {
    return QLocale(QLocale::English).toString(n);
}

void BM_ProgramAgainstTheFloor(benchmark::State& state) {
    const int devices = int(state.range(0));
    const QString device = QStringLiteral("127.81.1.2"), local = QStringLiteral("127.81.1.1"),
                  bare = QStringLiteral("127.81.1.3");
    BenchResponder responder(device);
    floorclient::Client client(device, bare, AccessKey);
    Project project;
    fillProject(project, devices);
    ListenerHub hub;
    LinkSession link(LinkSession::Variant::Full, &hub);
    link.setLocalAddress(QHostAddress(local));
    const auto requests =
        floorclient::programmingRequests(floorDevices(devices), bytesOf(LinkHandshake::IdentifyArgument),
                                         bytesOf(LinkHandshake::IdentifyAnswer));
    const ProgrammingOptions options = optionsFor(device, devices, WriteTimings{0, 0, 0, 0});
    if (!responder.ready() || !client.listening()) {
        state.SkipWithError("no responder, or its address is in use");
        return;
    }
    std::vector<double> jobRuns, floorRuns, ratios;
    double firstMs = -1;
    double ms = 0, floor = 0;
    QString error;
    auto runJob = [&] {
        ms = responder.reset() ? program(project, link, options) : -1;
        return ms >= 0 && responder.holds(devices, imageOf);
    };
    auto runFloor = [&] {
        QElapsedTimer timer;
        timer.start();
        const bool ok = responder.reset() && client.run(requests, error);
        floor = double(timer.nsecsElapsed()) / 1e6;
        return ok && responder.holds(devices, imageOf);
    };
    // Floor and job runs strictly in turn, the floor first and last, each job
    // run against the mean of the floor runs on either side: a busy moment of
    // the machine falls on both alike, and neither side ever follows itself.
    // A run right after one from the same address meets the ports of its
    // connections that are still closing, and runs turned about in pairs
    // would lay that on one side or the other by turns.
    if (!runFloor()) {
        state.SkipWithError(qPrintable(QStringLiteral("a device was not programmed ") + error));
        return;
    }
    double before = floor;
    floorRuns.push_back(floor);
    for (auto _ : state) {
        if (!runJob() || !runFloor()) {
            state.SkipWithError(qPrintable(QStringLiteral("a device was not programmed ") + error));
            return;
        }
        if (firstMs < 0)
            firstMs = ms;
        jobRuns.push_back(ms);
        floorRuns.push_back(floor);
        ratios.push_back(ms / ((before + floor) / 2));
        before = floor;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["first_in_process_ms"] = firstMs;
    state.counters["floor_ms"] = median(floorRuns);
    // Each run against the floor's runs beside it: a busy moment of the
    // machine moves both.
    state.counters["job_vs_floor"] = median(ratios);
    BenchTable::Row row = BenchTable::compare(
        QStringLiteral("programming %1 devices, no waits").arg(count(devices)), median(jobRuns),
        median(floorRuns), QStringLiteral("ms"), QStringLiteral("bare client, same responder"), FloorTarget);
    row.ratio = median(ratios);
    row.note = QStringLiteral("the ratio is the median of each run over the floor's runs on either side; the "
                              "first run in this process took %1")
                   .arg(BenchTable::figure(firstMs, QStringLiteral("ms")));
    BenchTable::add(row);
}
BENCHMARK(BM_ProgramAgainstTheFloor)->Arg(50)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

// With the real waits the job costs little beyond the waits the protocol
// demands for the same requests.
void BM_ProgramRealWaits(benchmark::State& state) {
    const int devices = int(state.range(0));
    const QString device = QStringLiteral("127.81.2.2"), local = QStringLiteral("127.81.2.1");
    BenchResponder responder(device);
    Project project;
    fillProject(project, devices);
    ListenerHub hub;
    LinkSession link(LinkSession::Variant::Full, &hub);
    link.setLocalAddress(QHostAddress(local));
    const double demanded = floorclient::demandedWaitsMs(
        floorclient::programmingRequests(floorDevices(devices), bytesOf(LinkHandshake::IdentifyArgument),
                                         bytesOf(LinkHandshake::IdentifyAnswer)));
    double elapsed = 0;
    for (auto _ : state) {
        const double ms =
            responder.reset() ? program(project, link, optionsFor(device, devices, WriteTimings{})) : -1;
        if (ms < 0 || !responder.holds(devices, imageOf)) {
            state.SkipWithError("a device was not programmed");
            return;
        }
        elapsed += ms;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["waits_ms"] = demanded;
    state.counters["job_vs_waits"] = elapsed / double(state.iterations()) / demanded;
    BenchTable::add(
        BenchTable::compare(QStringLiteral("programming %1 devices, real waits").arg(count(devices)),
                            elapsed / double(state.iterations()), demanded, QStringLiteral("ms"),
                            QStringLiteral("the waits demanded"), WaitsTarget));
}
BENCHMARK(BM_ProgramRealWaits)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- against the simulator -----------------------------------------------------

ConnectionDeviceSim::Config simulatorWith(const QString& address, int devices) {
    ConnectionDeviceSim::Config config;
    config.listenAddress = QHostAddress(address);
    for (int d = 0; d < devices; ++d)
        config.devices.push_back(SimBusDevice(idOf(d), {1, 1, quint8(d + 1)}));
    return config;
}

bool simulatorHolds(const ConnectionDeviceSim& sim, int devices) {
    for (int d = 0; d < devices; ++d) {
        const Bytes image = imageOf(d);
        const std::vector<quint8>& memory = sim.device(d).eeprom;
        if (memory.size() < image.size() || !std::equal(image.begin(), image.end(), memory.begin()))
            return false;
    }
    return true;
}

constexpr int SimulatorSizes[] = {10, 20, 40, 80};

void BM_ProgramThroughTheSimulator(benchmark::State& state) {
    const int devices = int(state.range(0));
    Project project;
    fillProject(project, devices);
    std::vector<double> runs;
    static int block = 0;
    for (auto _ : state) {
        // Fresh addresses every run: no run meets an earlier one's closing connections.
        block = block % 250 + 1;
        const QString device = QStringLiteral("127.82.%1.2").arg(block);
        ConnectionDeviceSim sim(simulatorWith(device, devices));
        ListenerHub hub;
        LinkSession link(LinkSession::Variant::Full, &hub);
        link.setLocalAddress(QHostAddress(QStringLiteral("127.82.%1.1").arg(block)));
        const double ms =
            sim.start() ? program(project, link, optionsFor(device, devices, WriteTimings{0, 0, 0, 0})) : -1;
        if (ms < 0 || !simulatorHolds(sim, devices)) {
            state.SkipWithError("a device was not programmed");
            return;
        }
        runs.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    const double middle = median(runs);
    state.counters["ms_per_device"] = middle / devices;
    state.SetComplexityN(devices);
    RunRecord::put(QStringLiteral("simulator%1").arg(devices), middle);
    if (devices != SimulatorSizes[3])
        return;
    // The least-squares line through the three smaller sizes, at the largest.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < 3; ++i) {
        const auto y = RunRecord::get(QStringLiteral("simulator%1").arg(SimulatorSizes[i]));
        if (!y)
            return;
        const double x = SimulatorSizes[i];
        sx += x;
        sy += *y;
        sxx += x * x;
        sxy += x * *y;
    }
    const double slope = (3 * sxy - sx * sy) / (3 * sxx - sx * sx);
    const double predicted = (sy - slope * sx) / 3 + slope * devices;
    BenchTable::add(BenchTable::compare(
        QStringLiteral("programming %1 devices through the simulator").arg(devices), middle, predicted,
        QStringLiteral("ms"), QStringLiteral("linear fit of 10, 20, 40"), LinearTarget));
}
BENCHMARK(BM_ProgramThroughTheSimulator)
    ->Arg(SimulatorSizes[0])
    ->Arg(SimulatorSizes[1])
    ->Arg(SimulatorSizes[2])
    ->Arg(SimulatorSizes[3])
    ->Iterations(5)
    ->UseManualTime()
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Each write waits 750 ms before its read-back, so a device's packets set
// how long it takes: a sample device declares packets as real devices do.
constexpr double SampleDeviceLimit = 10'000; // ms

void BM_ProgramASampleRelay4(benchmark::State& state) {
    Project project;
    project.store().setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
    SilentPrompts prompts;
    ObjectCommands commands(project, prompts);
    const NodeId subgroup = commands.newSubgroup(commands.newGroup());
    if (!commands.addToLibrary(QStringLiteral("Relay4")) ||
        commands.use(project.library().indexOf(QStringLiteral("Relay4")), subgroup) != 0) {
        state.SkipWithError("the sample Relay4 could not be made");
        return;
    }
    const QString device = QStringLiteral("127.83.1.2");
    double ms = 0;
    int packets = 0, bytes = 0;
    for (auto _ : state) {
        ConnectionDeviceSim::Config config;
        config.listenAddress = QHostAddress(device);
        config.adoptUnknownIds = true; // it joins the bus when its address is set
        ConnectionDeviceSim sim(config);
        ListenerHub hub;
        LinkSession link(LinkSession::Variant::Full, &hub);
        link.setLocalAddress(QHostAddress(QStringLiteral("127.83.1.1")));
        ms = sim.start() ? program(project, link, optionsFor(device, 1, WriteTimings{})) : -1;
        if (ms < 0) {
            state.SkipWithError("the Relay4 was not programmed");
            return;
        }
        packets = bytes = 0;
        for (const auto& request : sim.requests()) {
            if (const auto range = WritePacket::range(request.command, false)) {
                ++packets;
                bytes += range->count;
            }
        }
        state.SetIterationTime(ms / 1000);
    }
    state.counters["write_packets"] = packets;
    state.counters["bytes_written"] = bytes;
    BenchTable::Row row = BenchTable::belowLimit(
        QStringLiteral("programming a new sample Relay4 through the simulator, real waits"), ms,
        SampleDeviceLimit, QStringLiteral("ms"));
    row.note = QStringLiteral("%1 bytes in %2 write packets").arg(bytes).arg(packets);
    BenchTable::add(row);
}
BENCHMARK(BM_ProgramASampleRelay4)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
