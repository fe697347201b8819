// Target: making or reopening 1,000 devices of a definition of realistic
// size takes well under a second.
#include "SilentPrompts.h"

#include "editor/project/DeviceFactory.h"
#include "editor/project/Project.h"
#include "editor/tree/ObjectCommands.h"

#include <benchmark/benchmark.h>

namespace {

// About 700 lines: sixteen sub-items and every kind of item.
QByteArray largeDefinition() {
    // The EEPROM size of 2048 matches the 2048 zero bytes given to each reopened device below.
    QStringList lines = {"[General]", "EEPROMSize=2048", "IDStartWord=1234"};
    QStringList subItems;
    // Every fourth sub-item starting at 1 gets a leading space, and odd ones end in [I] and even
    // ones in [O]. For example, i = 1 gives " Channel 1[I]" and i = 2 gives "Channel 2[O]".
    for (int i = 0; i < 16; ++i)
        subItems
            << QStringLiteral("%1Channel %2[%3]").arg(i % 4 == 1 ? " " : "").arg(i).arg(i % 2 ? "I" : "O");
    lines << "SubItems=" + subItems.join(',');
    // Writes the section header and Count, then Name, Rel2 (i % 16) and Desc for each item, and
    // then calls keys(i) for that section's own keys.
    auto section = [&](const char* name, const char* prefix, int count, auto&& keys) {
        lines << QStringLiteral("[%1]").arg(name) << QStringLiteral("Count=%1").arg(count);
        for (int i = 0; i < count; ++i) {
            lines << QStringLiteral("%1%2Name=Item %2").arg(prefix).arg(i)
                  << QStringLiteral("%1%2Rel2=%3").arg(prefix).arg(i).arg(i % 16)
                  << QStringLiteral("%1%2Desc=Some description of item %2").arg(prefix).arg(i);
            keys(i);
        }
    };
    // The six sections hold 32 + 16 + 64 + 32 + 8 + 16 = 168 items in all.
    section("Events", "Evnt", 32,
            [&](int i) { lines << QStringLiteral("Evnt%1CAdr=%2").arg(i).arg(10 + 2 * i); });
    section("Watches", "Wtch", 16,
            [&](int i) { lines << QStringLiteral("Wtch%1LAdr=%2").arg(i).arg(80 + i); });
    section("Properties", "Prp", 64, [&](int i) {
        lines << QStringLiteral("Prp%1SAdr=%2|2").arg(i).arg(100 + 2 * i)
              << QStringLiteral("Prp%1DefV=%2").arg(i).arg(i) << QStringLiteral("Prp%1Rang=0-1000").arg(i);
    });
    section("Commands", "Cmd", 32, [&](int i) {
        lines << QStringLiteral("Cmd%1Valu=%2").arg(i).arg(20 + i)
              << QStringLiteral("Cmd%1Rtrn=Result,On,Off").arg(i);
    });
    section("Broadcast", "Msg", 8,
            [&](int i) { lines << QStringLiteral("Msg%1Valu=%2").arg(i).arg(10 + i); });
    section("PushButtons", "Btn", 16, [&](int i) {
        lines << QStringLiteral("Btn%1DAdr=%2").arg(i).arg(300 + 20 * i)
              << QStringLiteral("Btn%1NameSize=12").arg(i) << QStringLiteral("Btn%1IconSize=4").arg(i);
    });
    return lines.join('\n').toUtf8();
}

// Everything is rebuilt in each iteration, so the time includes loading the definition and
// creating the project as well as the devices.
void BM_CreateThousandDevices(benchmark::State& state) {
    const QByteArray definition = largeDefinition();
    for (auto _ : state) {
        Project project;
        SilentPrompts prompts;
        ObjectCommands commands(project, prompts);
        project.store().LoadDeviceIniFromBytes("Large", definition);
        project.library().insert("Large", -1);
        const NodeId group = commands.newGroup();
        NodeId subgroup = NoNode;
        for (int d = 0; d < 1000; ++d) {
            // A new subgroup every 100 devices, giving ten subgroups of 100 under one group.
            if (d % 100 == 0)
                subgroup = commands.newSubgroup(group);
            // Adds a device from the library's first entry, the only one inserted above, to the
            // current subgroup.
            commands.use(0, subgroup);
        }
        benchmark::DoNotOptimize(project.deviceCount());
    }
}
BENCHMARK(BM_CreateThousandDevices)->Unit(benchmark::kMillisecond);

// Setup runs outside the timed loop: 1,000 devices are appended straight under one subgroup, each
// with a zeroed 2048-byte EEPROM. Only setUpOpenedDevice is timed.
void BM_ReopenThousandDevices(benchmark::State& state) {
    const QByteArray definition = largeDefinition();
    Project project;
    project.store().LoadDeviceIniFromBytes("Large", definition);
    const NodeId subgroup = project.tree().addNode(project.tree().addNode(NoNode, "g"), "s");
    for (int d = 0; d < 1000; ++d) {
        auto device = std::make_unique<TDeviceItem>();
        device->DeviceType = "Large";
        device->EEPROM.assign(2048, 0);
        device->TreeNode = project.tree().addNode(subgroup, "d");
        project.appendDevice(std::move(device), Bytes(2048, 0));
    }
    DeviceFactory factory(project);
    for (auto _ : state) {
        // The same thousand devices are set up again in every iteration.
        for (int d = 0; d < 1000; ++d)
            factory.setUpOpenedDevice(d);
    }
}
BENCHMARK(BM_ReopenThousandDevices)->Unit(benchmark::kMillisecond);

} // namespace
