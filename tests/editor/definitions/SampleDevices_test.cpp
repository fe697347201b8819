#include "editor/TreeTestSupport.h"

#include "common/HexText.h"
#include "editor/tree/ObjectCommands.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The definitions a new user starts with must load and make devices.
TEST(SampleDevices, EverySampleMakesADevice) {
    Project project;
    project.store().setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
    ScriptedPrompts prompts;
    ObjectCommands commands(project, prompts);
    const NodeId subgroup = commands.newSubgroup(commands.newGroup());

    struct Sample {
        const char* type;
        int size;
        int freeStart;
        int subItems;
    };
    for (const Sample& s : {Sample{"Relay4", 256, 76, 6}, Sample{"LedDimmer2", 300, 48, 4}}) {
        ASSERT_TRUE(commands.addToLibrary(s.type)) << s.type;
        const int d = commands.use(project.library().indexOf(s.type), subgroup);
        ASSERT_GE(d, 0);
        const TDeviceItem& device = project.device(d);
        EXPECT_EQ(int(device.EEPROM.size()), s.size);
        EXPECT_EQ(device.EEPROMFreeStart, s.freeStart) << s.type;
        EXPECT_EQ(int(project.tree().children(device.TreeNode).size()), s.subItems) << s.type;
        const QImage icon = project.images().image(project.library().imageOf(s.type));
        EXPECT_GT(icon.pixelColor(32 * 24 / 64, 6).alpha(), 0) << "icon of " << s.type;
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// Codes 10 to 19 are the broadcasts: a device command there would be shown
// as a broadcast and go unanswered. Every sample command, in its Commands
// list (decimal) and in the maker's FCUI lists (two hex digits in front),
// is a device command below the replies; only the memory commands 00 and
// 01 of the maker's lists are below the broadcasts. Broadcasts are of the
// broadcast range.
TEST(SampleDevices, CommandsAreNoBroadcastsAndBroadcastsAre) {
    DefinitionStore store;
    store.setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
    const QStringList files = QDir(store.devicesDir()).entryList({QStringLiteral("*.ini")}, QDir::Files);
    ASSERT_GE(files.size(), 10);
    const auto isBroadcast = [](int code) {
        return code >= 10 && code <= 19;
    };
    for (const QString& file : files) {
        const QString type = file.chopped(4);
        SCOPED_TRACE(type.toStdString());
        ASSERT_TRUE(store.LoadDeviceIni(type));
        for (int k = 0; k < store.itemCount(type, "Commands"); ++k) {
            const QString key = QStringLiteral("Cmd%1").arg(k);
            const int code = store.ReadDeviceIniInteger(type, "Commands", key + "Valu", -1);
            EXPECT_TRUE(code > 19 && code < 0x80)
                << store.ReadDeviceIniString(type, "Commands", key + "Name", {}).toStdString() << " " << code;
        }
        for (int k = 0; k < store.itemCount(type, "Broadcast"); ++k) {
            const int code =
                store.ReadDeviceIniInteger(type, "Broadcast", QStringLiteral("Msg%1Valu").arg(k), -1);
            EXPECT_TRUE(isBroadcast(code)) << "broadcast " << k << ": " << code;
        }
        const int lists = store.ReadDeviceIniInteger(type, "FCUI", "CmdCount", 0);
        for (int k = 0; k < lists; ++k) {
            const QString key = QStringLiteral("Cmd%1").arg(k);
            const QString items = store.ReadDeviceIniString(type, "FCUI", key + "Valu", {});
            for (const QString& item : items.split(QLatin1Char(','))) {
                const int code = hexPairValue(QStringView(item).left(2));
                EXPECT_TRUE(code == 0 || code == 1 || (code > 19 && code < 0x80))
                    << store.ReadDeviceIniString(type, "FCUI", key + "Name", {}).toStdString() << " "
                    << item.toStdString();
            }
        }
    }
}

// Every sample that is written over the bus declares its packets as a real
// device does: more than one data byte a write, and a packet that its
// receive buffer takes whole in either write form (up to 4 bytes of command,
// address and count before the data). Without them each byte is a write of
// its own, with its own wait for the read-back.
TEST(SampleDevices, BusDevicesDeclareTheirPackets) {
    DefinitionStore store;
    store.setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
    int busDevices = 0;
    for (const QString& file : QDir(store.devicesDir()).entryList({QStringLiteral("*.ini")}, QDir::Files)) {
        const QString type = file.chopped(4);
        SCOPED_TRACE(type.toStdString());
        ASSERT_TRUE(store.LoadDeviceIni(type));
        const QString protocols = store.ReadDeviceIniString(type, "General", "Protocols", {});
        if (!protocols.contains(QLatin1String("tvnw1")) && !protocols.contains(QLatin1String("tvnt1")))
            continue;
        ++busDevices;
        const int buffer = store.ReadDeviceIniInteger(type, "General", "tvnwBufferSize", 0);
        const int packet = store.ReadDeviceIniInteger(type, "General", "MaxWrEEBytesAtOnce", 1);
        EXPECT_GT(packet, 1);
        EXPECT_LE(packet + 4, buffer);
    }
    EXPECT_GE(busDevices, 9);
}

} // namespace
