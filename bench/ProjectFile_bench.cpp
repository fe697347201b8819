// The project file's bytes alone, in memory: encoding and decoding 1,000
// devices of 1 KiB images with 16 events each, three copies and a tree of 50
// groups with 4 subgroups of 5 devices. No disk, no definitions, no tree
// rebuild: the opening and saving that users meet are measured in
// ProjectFileCommands_bench.cpp.
#include "editor/projectfile/ProjectFileReader.h"
#include "editor/projectfile/ProjectFileWriter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Devices = 1000;
constexpr int ImageSize = 1024;
constexpr int Events = 16;

// Builds the whole project in memory: one library type, 1,000 devices whose 1 KiB images repeat
// their index (wrapping at 256) with 16 zeroed event bytes, a tree, and three copies whose images
// are all 3.
ProjectFileData imagesInMemory() {
    ProjectFileData d;
    d.Library = {QStringLiteral("Dimmer")};
    for (int i = 0; i < Devices; ++i)
        d.Devices.push_back({QStringLiteral("Dimmer"), Bytes(ImageSize, quint8(i)), Bytes(Events, 0)});
    int device = 0;
    // 50 groups of 4 subgroups of 5 devices make 1,000 device records, so the running device index
    // covers 0 to 999 exactly once; group and subgroup records carry -1 in its place.
    for (int g = 0; g < 50; ++g) {
        d.Tree.push_back(
            {0, QStringLiteral("Group %1").arg(g), ProjectTreeRecord::NoIcon, -1, quint8(g + 1)});
        for (int s = 0; s < 4; ++s) {
            d.Tree.push_back(
                {1, QStringLiteral("Room %1").arg(s), ProjectTreeRecord::NoIcon, -1, quint8(s + 1)});
            for (int k = 0; k < 5; ++k)
                d.Tree.push_back(
                    {2, QStringLiteral("Lamp %1").arg(k), ProjectTreeRecord::NoIcon, device++, quint8(k)});
        }
    }
    // Each copy lists all 1,000 devices, each with an empty first field and a 1 KiB image.
    for (const char* name : {"Original", "Flat", "Shop"}) {
        TProjectCopy copy{QLatin1String(name), {}};
        for (int i = 0; i < Devices; ++i)
            copy.Devices.push_back({{}, Bytes(ImageSize, 3)});
        d.Copies.push_back(std::move(copy));
    }
    return d;
}

// What the images and copies take in the file, at least.
constexpr qint64 MinimumBytes = qint64(Devices) * (ImageSize + Events + 3 * (6 + ImageSize));

void BM_EncodeThousandImagesInMemory(benchmark::State& state) {
    const ProjectFileData data = imagesInMemory();
    for (auto _ : state) {
        const std::optional<QByteArray> bytes = encodeProjectFile(data);
        // A result shorter than MinimumBytes fails the run: at 1,000 devices the images, events
        // and copies alone need 4,130,000 bytes.
        if (!bytes || bytes->size() < MinimumBytes) {
            state.SkipWithError("the project was not encoded");
            return;
        }
        benchmark::DoNotOptimize(bytes->constData());
    }
    // Throughput counts only that minimum, 4,130,000 bytes per run, not the encoded size.
    state.SetBytesProcessed(state.iterations() * MinimumBytes);
}
BENCHMARK(BM_EncodeThousandImagesInMemory)->Unit(benchmark::kMillisecond);

void BM_DecodeThousandImagesInMemory(benchmark::State& state) {
    // Encoded once, outside the timed loop, so each iteration measures decoding alone.
    const QByteArray bytes = *encodeProjectFile(imagesInMemory());
    // The hooks answer every device type with a 1,024-byte image and 16 events, so decoding reads
    // no definition files; the first hook ignores the name it gets.
    const ProjectFileHooks hooks{[](const QString&) {},
                                 [](const QString&) {
                                     return DeviceShape{ImageSize, Events};
                                 }};
    for (auto _ : state) {
        const ProjectFileReadResult read = decodeProjectFile(bytes, hooks);
        // Besides the status, the device and copy counts and the last image's length must match
        // what was encoded, which catches a decode that stops early or shortens images.
        if (read.status != ProjectFileReadResult::Status::Ok || read.data.Devices.size() != Devices ||
            read.data.Copies.size() != 3 || read.data.Devices.back().EEPROM.size() != ImageSize) {
            state.SkipWithError("the project was not decoded");
            return;
        }
        benchmark::DoNotOptimize(read.data.Devices.data());
    }
    // Unlike the encoding benchmark, throughput here uses the real size of the encoded file.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeThousandImagesInMemory)->Unit(benchmark::kMillisecond);

} // namespace
