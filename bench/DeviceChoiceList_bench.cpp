// Target: the user-interface maker's device choice list of a 5,000-device
// project is built in under 200 ms, growing linearly with the project. The
// floor is the bare walk that any such list needs: each device's group,
// subgroup and device texts joined, with no definition read.
#include "editor/names/CommandNames.h"
#include "editor/names/TreeNameSource.h"
#include "panelui/macros/DeviceChoiceList.h"

#include "../tests/support/FakeFilePrompts.h"
#include "../tests/support/GeneratedProject.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Sample types, the eight-relay board among them with its user-interface
// sub-items.
const QStringList Types = {"Relay8", "Keypad6", "Dimmer2", "Sensor4", "Relay4", "LedDimmer2"};

struct GeneratedProject {
    Project project;
    FakeFilePrompts prompts;
    int subItemEntries = 0; // what a correct list holds beyond the devices

    explicit GeneratedProject(int devices) {
        project.store().setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices/"));
        GeneratedProjectShape shape;
        shape.types = Types;
        shape.devices = devices;
        shape.copies = 1;
        if (!buildGeneratedProject(project, prompts, shape))
            return;
        for (int d = 0; d < project.deviceCount(); ++d) {
            const QString subItems = project.store().ReadDeviceIniString(project.device(d).DeviceType, "FCUI",
                                                                         "SubItems", QString());
            subItemEntries += subItems.isEmpty() ? 0 : int(subItems.split(',').size());
        }
    }
};

// One project per size for the whole run; the first use builds it.
GeneratedProject& projectOf(int devices) {
    static std::map<int, std::unique_ptr<GeneratedProject>> projects;
    auto& p = projects[devices];
    if (!p)
        p = std::make_unique<GeneratedProject>(devices);
    return *p;
}

bool checkList(const GeneratedProject& g, const DeviceChoiceList& list) {
    const int devices = g.project.deviceCount();
    return devices > 0 && list.count() == devices + g.subItemEntries && list.problems().isEmpty() &&
           list.entries().back().device == devices - 1;
}

void sizes(benchmark::internal::Benchmark* b) {
    for (const int devices : {1250, 2500, 5000, 10000})
        b->Arg(devices);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// The first list of a fresh project, as the window's first showing meets it.
void BM_DeviceChoiceListFirst(benchmark::State& state) {
    GeneratedProject fresh(int(state.range(0)));
    for (auto _ : state) {
        const DeviceChoiceList list =
            DeviceChoiceList::build(fresh.project, TreeNameSource(fresh.project), {});
        if (!checkList(fresh, list))
            state.SkipWithError("the list misses entries");
    }
}
BENCHMARK(BM_DeviceChoiceListFirst)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DeviceChoiceList(benchmark::State& state) {
    GeneratedProject& g = projectOf(int(state.range(0)));
    const TreeNameSource names(g.project);
    for (auto _ : state) {
        const DeviceChoiceList list = DeviceChoiceList::build(g.project, names, {});
        if (!checkList(g, list))
            state.SkipWithError("the list misses entries");
        benchmark::DoNotOptimize(list.entries().data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeviceChoiceList)->Apply(sizes);

void BM_DeviceNamesFloor(benchmark::State& state) {
    GeneratedProject& g = projectOf(int(state.range(0)));
    const ObjectTree& tree = g.project.tree();
    for (auto _ : state) {
        QStringList texts;
        texts.reserve(g.project.deviceCount());
        for (int d = 0; d < g.project.deviceCount(); ++d) {
            const NodeId node = g.project.device(d).TreeNode;
            const NodeId subgroup = tree.parent(node);
            texts.append(tree.text(tree.parent(subgroup)) + "::" + tree.text(subgroup) +
                         "::" + tree.text(node));
        }
        if (texts.size() != g.project.deviceCount())
            state.SkipWithError("names missing");
        benchmark::DoNotOptimize(texts.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeviceNamesFloor)->Apply(sizes);

} // namespace
