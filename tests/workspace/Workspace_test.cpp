/*
 * Tests of `Workspace`, which joins a project, settings and names. `loadSettings` reads the store
 * into name options and link timings. `applySettings` brings changed settings into effect and
 * emits `settingsApplied`. `saveSettings` emits `settingsSaving` before its own writes, so
 * connected tools write first. `compileChains` passes the not-fitted lines to a warning hook, and
 * only when there are some. Shown names cut long node texts while `CommandNames` keeps them whole,
 * and `ProjectSelection` follows a tree node to its device and the devices below it.
 */
#include "common/ShownText.h"
#include "editor/FakeSettingsStore.h"
#include "editor/TestDevices.h"
#include "editor/project/ByteState.h"
#include "editor/settings/AppSettingsIo.h"
#include "workspace/Workspace.h"

#include <gtest/gtest.h>

namespace {

// Adds a device with nine zero EEPROM bytes, each marked `Definition`, tied to `node`. Returns the
// index that `appendDevice` gives.
int addDevice(Project& p, NodeId node) {
    auto item = std::make_unique<TDeviceItem>();
    item->EEPROM.assign(9, 0);
    item->TreeNode = node;
    return p.appendDevice(std::move(item), Bytes(9, ByteState::Definition));
}

// A lamp at 1.2.3 with one event, "Press", in `group`, subgroup "Hall";
// -1 when its definition does not load.
int addLamp(Project& p, const QString& group) {
    // The definition is loaded from bytes under the type name "Lamp", which `addTestDevice` then
    // uses at address 1.2.3.
    if (!p.store().LoadDeviceIniFromBytes(
            "Lamp", "[General]\nEEPROMSize=20\n[Events]\nCount=1\nEvnt0Name=Press\nEvnt0CAdr=9\n"))
        return -1;
    const int lamp = addTestDevice(p, "Lamp", 1, 2, 3);
    ObjectTree& tree = p.tree();
    // The nodes are made innermost call first: `group` at the root (under `NoNode`), then "Hall",
    // then "Lamp".
    p.device(lamp).TreeNode = tree.addNode(tree.addNode(tree.addNode(NoNode, group), "Hall"), "Lamp");
    return lamp;
}

} // namespace

TEST(Workspace, SettingsComeFromTheStoreAndShapeNamesAndTimings) {
    auto store = std::make_unique<FakeSettingsStore>();
    FakeSettingsStore& stored = *store;
    AppSettings saved;
    saved.WindowRect = QRect(10, 20, 700, 600);
    saved.TCPTimeOut = 1234;
    saved.ResponseTimeOut = 2345;
    saved.MaxSendTries = 7;
    saved.MaxWriteTries = 2;
    saved.IncludeGroupName = false;
    saved.RTL = true;
    // The saved values go to the store before the workspace is built, so `loadSettings` has them
    // to read.
    ASSERT_TRUE(writeAppSettings(stored, saved));

    Workspace workspace(std::move(store));
    EXPECT_TRUE(workspace.nameOptions().IncludeGroupName); // the defaults until loaded
    workspace.loadSettings();
    EXPECT_FALSE(workspace.nameOptions().IncludeGroupName);
    EXPECT_TRUE(workspace.nameOptions().rightToLeft);
    const LinkTimings t = workspace.linkTimings();
    EXPECT_EQ(t.TCPTimeOut, 1234);
    EXPECT_EQ(t.ResponseTimeOut, 2345);
    EXPECT_EQ(t.MaxSendTries, 7);
    EXPECT_EQ(t.MaxWriteTries, 2);
    // `RetryPause` is not among the saved values, so it keeps the `LinkTimings` default.
    EXPECT_EQ(t.RetryPause, LinkTimings().RetryPause);

    // A change takes effect when applied.
    int applied = 0;
    QObject::connect(&workspace, &Workspace::settingsApplied, [&] { ++applied; });
    workspace.settings().IncludeSubgroupName = false;
    workspace.applySettings();
    EXPECT_FALSE(workspace.nameOptions().IncludeSubgroupName);
    EXPECT_EQ(applied, 1);

    // At exit the tools write their groups first, then the settings follow.
    QObject::connect(&workspace, &Workspace::settingsSaving,
                     [&] { workspace.settingsStore().writeString("QCalc/Formula", "x*2"); });
    workspace.settings().IP = "10.0.0.9";
    // Clearing the write order makes its first entry the first write of this save, which must be
    // the tool's own group written from the `settingsSaving` handler.
    stored.writeOrder.clear();
    EXPECT_TRUE(workspace.saveSettings());
    EXPECT_EQ(stored.writeOrder.value(0), "QCalc/Formula");
    EXPECT_EQ(stored.readString("IP").value, "10.0.0.9");
}

// A single command fits, so `ok()` holds and the hook is not called. Adding a second command
// leaves one out, and the hook gets the same lines as `notFitted`.
TEST(Workspace, ChainWarningIsShownOnlyWhenCommandsAreLeftOut) {
    Workspace workspace;
    Project& p = workspace.project();
    const int lamp = addLamp(p, "House");
    ASSERT_GE(lamp, 0);
    QStringList warned;
    int warnings = 0;
    workspace.setChainWarningHook([&](const QStringList& lines) {
        warned = lines;
        ++warnings;
    });

    p.device(lamp).EventsC = {"-Press", "000001020303"};
    EXPECT_TRUE(workspace.compileChains().ok());
    EXPECT_EQ(warnings, 0);
    p.device(lamp).EventsC = {"-Press", "000001020303", "0101010203041F"};
    EXPECT_EQ(workspace.compileChains().notFitted, warned);
    EXPECT_EQ(warnings, 1);
    // A warning line joins the device's node path and the event name, then ">>" and text taken
    // from the left-out command.
    EXPECT_EQ(warned, QStringList("House::Hall::Lamp::Press>>001F"));
    // Address 0.0.0 is named "All Devices" rather than by any device.
    EXPECT_EQ(workspace.addressToText(0, 0, 0), "All Devices");
}

// Names that windows show (commands, addresses, the chains' warning lines)
// take each node text as a window shows it, however long; the names of the
// bus monitor's rows, which its export writes, take the whole texts.
TEST(Workspace, ShownNamesCutLongNodeTextsAndWrittenNamesKeepThem) {
    Workspace workspace;
    Project& p = workspace.project();
    // Forty times the cut length makes the group text certainly longer than any shown text.
    const QString house = QString(ShownTextLength * 40, 'h');
    const int lamp = addLamp(p, house);
    ASSERT_GE(lamp, 0);
    const QString shown = shownText(house) + "::Hall::Lamp";
    EXPECT_EQ(workspace.addressToText(1, 2, 3), shown);
    p.device(lamp).EventsC = {"-Press", "000001020303", "0101010203041F"};
    QStringList warned;
    workspace.setChainWarningHook([&](const QStringList& lines) { warned = lines; });
    workspace.compileChains();
    EXPECT_EQ(warned, QStringList(shown + "::Press>>001F"));
    // Built straight from the project with the same source and options, these names keep the whole
    // texts.
    const CommandNames written(p, workspace.nameSource(), workspace.nameOptions());
    EXPECT_EQ(written.AddressToText(1, 2, 3), house + "::Hall::Lamp");
}

// The tree is House > Hall > {Lamp, Fan > Speed}. The lamp is added first, so its key is that of
// index 0.
TEST(Workspace, SelectionNamesTheDeviceAndTheDevicesBelow) {
    Workspace workspace;
    Project& p = workspace.project();
    ObjectTree& tree = p.tree();
    const NodeId house = tree.addNode(NoNode, "House");
    const NodeId hall = tree.addNode(house, "Hall");
    const NodeId lampNode = tree.addNode(hall, "Lamp");
    const NodeId fanNode = tree.addNode(hall, "Fan");
    const NodeId fanItem = tree.addNode(fanNode, "Speed");
    addDevice(p, lampNode);
    const DeviceKey fan = p.keyOf(addDevice(p, fanNode));
    const DeviceKey lamp = p.keyOf(0);

    ProjectSelection& selection = workspace.selection();
    int changes = 0;
    QObject::connect(&selection, &ProjectSelection::changed, [&] { ++changes; });
    EXPECT_EQ(selection.node(), NoNode);
    EXPECT_TRUE(selection.devicesBelow().empty());

    // Speed holds no device of its own, so the selection resolves to Fan, the device above it.
    selection.setNode(fanItem);
    EXPECT_EQ(selection.device(), fan);
    EXPECT_EQ(selection.devicesBelow(), std::vector<DeviceKey>{fan});
    selection.setNode(house);
    EXPECT_TRUE(selection.device().isNull());
    // The devices below House come in the order lamp, then fan, and selecting House names no
    // single device. Each `setNode` call above emitted `changed` once.
    EXPECT_EQ(selection.devicesBelow(), (std::vector<DeviceKey>{lamp, fan}));
    EXPECT_EQ(changes, 2);

    // Deleting the subtree that holds the selected node leaves the selection on `NoNode` with
    // nothing below.
    p.DeleteDeviceNode(house); // a selection that is gone selects nothing
    EXPECT_EQ(selection.node(), NoNode);
    EXPECT_TRUE(selection.devicesBelow().empty());
}
