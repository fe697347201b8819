// Saving and opening a large project: 1,000 devices of 1 KiB images with 16
// events each, three copies, a tree of 50 groups with 4 subgroups of 5 devices.
#include "editor/projectfile/ProjectFileReader.h"
#include "editor/projectfile/ProjectFileWriter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Devices = 1000;
constexpr int ImageSize = 1024;
constexpr int Events = 16;

ProjectFileData largeProject() {
    ProjectFileData d;
    d.Library = {QStringLiteral("Dimmer")};
    for (int i = 0; i < Devices; ++i)
        d.Devices.push_back({QStringLiteral("Dimmer"), Bytes(ImageSize, quint8(i)), Bytes(Events, 0)});
    int device = 0;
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
    for (const char* name : {"Original", "Flat", "Shop"}) {
        TProjectCopy copy{QLatin1String(name), {}};
        for (int i = 0; i < Devices; ++i)
            copy.Devices.push_back({{}, Bytes(ImageSize, 3)});
        d.Copies.push_back(std::move(copy));
    }
    return d;
}

void BM_EncodeProjectFile(benchmark::State& state) {
    const ProjectFileData data = largeProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeProjectFile(data));
}
BENCHMARK(BM_EncodeProjectFile)->Unit(benchmark::kMillisecond);

void BM_DecodeProjectFile(benchmark::State& state) {
    const QByteArray bytes = *encodeProjectFile(largeProject());
    const ProjectFileHooks hooks{[](const QString&) {},
                                 [](const QString&) {
                                     return DeviceShape{ImageSize, Events};
                                 }};
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeProjectFile(bytes, hooks));
}
BENCHMARK(BM_DecodeProjectFile)->Unit(benchmark::kMillisecond);

} // namespace
