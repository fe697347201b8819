/*
 * Checks that DeviceFactory builds a device from a loaded definition: its EEPROM image, the byte
 * states in every project copy, its layout fields, its event and watch lists, and the sub-tree
 * under its tree node. Duplicating a device and setting up a device read from a file are checked
 * the same way. The fixture loads the Small definition and gives its type library image 20. It
 * then makes a group and a subgroup through ObjectCommands and clears the modified flag, so that
 * each test can see whether the factory marks the project modified.
 */
#include "editor/TreeTestSupport.h"

#include "editor/project/ByteState.h"
#include "editor/project/DeviceFactory.h"
#include "editor/tree/ObjectCommands.h"

#include <gtest/gtest.h>

namespace {

// A 48-byte device whose every kind of field has a place worked out by hand;
// one item of each kind (event pointer, watch, property, push button) lies
// beyond the image.
const QStringList SmallDefinition = {
    "[General]",
    "EEPROMSize=48",
    "IDStartWord=A1B2",
    "tvnwBufferSize=0x120",
    "SubItems=Relay[O], A[I], B[I],Mode[C]",
    "[Events]",
    "Count=2",
    "Evnt0CAdr=9",
    "Evnt0Name=Pressed",
    "Evnt0Rel2=1",
    "Evnt1CAdr=200",
    "Evnt1Name=Lost",
    "Evnt1Rel2=9",
    "[Watches]",
    "Count=2",
    "Wtch0LAdr=10",
    "Wtch0Name=Level",
    "Wtch1LAdr=48",
    "Wtch1Name=Beyond",
    "Wtch1Rel2=9",
    "[Properties]",
    "Count=7",
    "Prp0SAdr=11|4",
    "Prp0Rang=AnsiString",
    "Prp0DefV=Hi",
    "Prp1SAdr=15|4",
    "Prp1Rang=WideString",
    "Prp1DefV=ABC",
    "Prp2SAdr=19|2",
    "Prp2DefV=258",
    "Prp3SAdr=21|1",
    "Prp3Rang=0-255",
    "Prp3DefV=258",
    "Prp4SAdr=32|4",
    "Prp4DefV=258",
    "Prp5SAdr=36|4",
    "Prp5Rang=AnsiString",
    "Prp5DefV=Hello",
    "Prp6SAdr=40|20",
    "Prp6DefV=7",
    "[PushButtons]",
    "Count=2",
    "Btn1DAdr=44",
    "Btn1NameSize=4",
    "Btn1Rel2=9",
    "Btn0DAdr=22",
    "Btn0NameSize=4",
    "Btn0IconSize=2",
    "Btn0NameEnc=WideString",
    "Btn0Rel2=3",
    "[Commands]",
    "Count=2",
    "Cmd0Name=Switch",
    "Cmd0Rtrn=,Orphan,Off",
    "Cmd1Name=Get",
    "[PublicVars]",
    "Count=1",
    "Var0Name=Mood",
    "Var0Rel2=2",
    "[Broadcast]",
    "Count=2",
    "Msg0Name=Scene",
    "Msg0Valu=12",
    "Msg0OutSz=3",
    "Msg0Type=Outgoing",
    "Msg0Rel2=3",
    "Msg0Pram=Nums,One,Two,,Four,,,,,More,Nine",
    "Msg1Name=Hidden",
    "Msg1Valu=15",
    "Msg1OutSz=2",
    "Msg1Rel2=7",
};

class DeviceFactoryTest : public ::testing::Test {
protected:
    // Image 20 registered here is the one the device nodes are expected to show.
    void SetUp() override {
        ASSERT_TRUE(loadDefinition(project, "Small", SmallDefinition));
        project.library().insert("Small", 20);
        group = commands.newGroup();
        subgroup = commands.newSubgroup(group);
        // Clearing the flag after the setup lets the tests check that creating or opening a device
        // sets it again.
        project.clearModified();
    }

    // Tree below a node as indented "text image state" lines.
    QStringList dump(NodeId node, int depth = 0) const {
        QStringList out;
        for (NodeId child : project.tree().children(node)) {
            // Each line reads text, image index and state index, indented two spaces per level.
            // The recursion below lists the nodes depth first, parents before children.
            out << QString(depth * 2, ' ') + QStringLiteral("%1 %2 %3")
                                                 .arg(project.tree().text(child))
                                                 .arg(project.tree().image(child))
                                                 .arg(project.tree().stateIndex(child));
            out << dump(child, depth + 1);
        }
        return out;
    }

    Project project;
    ScriptedPrompts prompts;
    ObjectCommands commands{project, prompts};
    // The factory and ObjectCommands share one ScriptedPrompts.
    DeviceFactory factory{project, &prompts};
    NodeId group = NoNode;
    NodeId subgroup = NoNode;
};

TEST_F(DeviceFactoryTest, NewDeviceImageAndStatesFollowTheDefinition) {
    // The copy is added before the device is created, so the loop below can check that the device
    // reaches both copies.
    project.addCopy("Second");
    const int d = factory.createDevice("Small", subgroup);
    ASSERT_EQ(d, 0);
    const TDeviceItem& device = project.device(d);

    const Bytes image = {
        0xA1, 0xB2, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, // header: ID, 1.1.1
        0x00,                                                 // event pointer at 9
        0x00,                                                 // watch at 10
        0x48, 0x69, 0x00, 0xFF,                               // "Hi", terminator, untouched
        0x00, 0x41, 0x00, 0x42,                               // "AB" of "ABC", no room for more
        0x01, 0x02,                                           // 258 in two bytes
        0x02,                                                 // 258 in one byte
        0x00, 0x00, 0xFF, 0xFF,                               // button name: wide terminator
        0x00, 0x00,                                           // button icon
        0x00, 0x00, 0x00, 0x00,                               // button command
        0x00, 0x00, 0x01, 0x02,                               // 258 in four bytes
        0x48, 0x65, 0x6C, 0x6C,                               // "Hello" cut to four
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,       // beyond the fixed fields
    };
    // Fields that would run past byte 48 are not written and stay 0xFF: Prp6 (40 + 20 bytes) and
    // the second button at 44. The event pointer at 200 and the watch at 48 are skipped the same
    // way.
    EXPECT_EQ(device.EEPROM, image);

    // Bytes that a field covers but leaves unwritten stay Unset: 14 after the "Hi" terminator, and
    // 24 and 25 after the wide name terminator.
    Bytes states(48, ByteState::Definition);
    std::fill(states.begin(), states.begin() + 6, ByteState::DeviceId);
    std::fill(states.begin() + 6, states.begin() + 9, ByteState::Address);
    for (int unset : {14, 24, 25})
        states[unset] = ByteState::Unset;
    std::fill(states.begin() + 40, states.end(), ByteState::Unset);
    for (const TProjectCopy& copy : project.copies().copies()) {
        ASSERT_EQ(copy.Devices.size(), 1u);
        EXPECT_EQ(copy.Devices[0].ByteStates.toBytes(), states) << copy.Name.toStdString();
        EXPECT_EQ(copy.Devices[0].DeviceID, (DeviceId{0xA1, 0xB2, 0, 0, 0, 0}));
    }

    // 40 is where the last field that fits ends: Prp5 at 36 plus 4 bytes.
    EXPECT_EQ(device.EEPROMFreeStart, 40);
    // Only the low byte of 0x120 is kept.
    EXPECT_EQ(device.tvnwBufferSize, 0x20);
    // Each event and watch gets a "-" entry followed by its name, including those whose place lies
    // beyond the image.
    EXPECT_EQ(device.EventsC, QStringList({"-Pressed", "-Lost"}));
    EXPECT_EQ(device.WatchesL, QStringList({"-Level", "-Beyond"}));
    EXPECT_EQ(device.EventSameAs, Bytes({0, 1}));
    // The pointer beyond the image is not indexed.
    EXPECT_EQ(device.BytesToZeroBeforeProg, (QList<quint16>{9, 0}));
    EXPECT_EQ(device.DeviceType, "Small");
    // Creating the device sets the modified flag that SetUp cleared.
    EXPECT_TRUE(project.isModified());
}

TEST_F(DeviceFactoryTest, SubTreeNestsBlankEntriesUnderTheEntryBefore) {
    const int d = factory.createDevice("Small", subgroup);
    const NodeId node = project.device(d).TreeNode;
    EXPECT_EQ(project.tree().text(node), "New Device");
    EXPECT_EQ(project.tree().image(node), 20);
    EXPECT_EQ(project.tree().parent(node), subgroup);
    // Relay[O], A[I], B[I] and Mode[C] take sub-item indexes 0 to 3. A and B nest under Relay, and
    // " B" keeps its space. Level, Switch and Get give no Rel2 and sit under the first entry.
    // Pressed (Rel2 1) goes under A, Mood (2) under B, and Scene and the first button (3) under
    // Mode. Items with Rel2 9 and Cmd0Rtrn's values add no nodes. The blank parameters of Scene
    // add nothing; Nums and More take image 9 with the entries after them as children.
    EXPECT_EQ(dump(node), QStringList({
                              "<Relay> 4 2",
                              "  Level 11 -1",
                              "  Switch 7 -1",
                              "  Get 7 -1",
                              "  <A> 3 9",
                              "    Pressed 6 -1",
                              "  < B> 3 9",
                              "    Mood 13 -1",
                              "Mode 5 0",
                              "  Scene 15 -1",
                              "    Nums 9 -1",
                              "      One 8 -1",
                              "      Two 8 -1",
                              "      Four 8 -1",
                              "    More 9 -1",
                              "      Nine 8 -1",
                              "  <Buttons0> 12 11",
                          }));
    // In these checks broadcastNames is indexed from code 10: code 12 is at index 2, and code 15
    // at index 5.
    EXPECT_EQ(project.broadcastNames()[2], "Scene");
    EXPECT_EQ(project.broadcastExtraSize(12), 3);
    // A broadcast under no sub-item names nothing.
    EXPECT_EQ(project.broadcastNames()[5], "");
    EXPECT_EQ(project.broadcastExtraSize(15), 0);
}

TEST_F(DeviceFactoryTest, MalformedSubItemEntriesStillTakeTheirIndex) {
    ASSERT_TRUE(loadDefinition(project, "Odd",
                               {"[General]", "EEPROMSize=16", "SubItems= Q[G],,ab, Y[I],Z[C]", "[Events]",
                                "Count=2", "Evnt0Name=OnY", "Evnt0Rel2=3", "Evnt1Name=OnZ", "Evnt1Rel2=4"}));
    const int d = factory.createDevice("Odd", subgroup);
    // The empty entry and "ab" take indexes 1 and 2 without making a node. Y is therefore index 3
    // and Z index 4, matching the Rel2 values of OnY and OnZ.
    EXPECT_EQ(dump(project.device(d).TreeNode), QStringList({
                                                    "Q 2 0",
                                                    "  <Y> 3 9",
                                                    "    OnY 6 -1",
                                                    "Z 5 0",
                                                    "  OnZ 6 -1",
                                                }));
}

TEST_F(DeviceFactoryTest, WideImagesHaveTwoBytePointers) {
    ASSERT_TRUE(loadDefinition(project, "Wide",
                               {"[General]", "EEPROMSize=300", "[Events]", "Count=1", "Evnt0CAdr=40"}));
    const int d = factory.createDevice("Wide", subgroup);
    const TDeviceItem& device = project.device(d);
    // With an EEPROMSize above 255, the event pointer at 40 takes two bytes, so free space starts
    // at 40 + 2 = 42.
    EXPECT_EQ(device.EEPROMFreeStart, 42);
    EXPECT_EQ(device.EEPROM[40], 0);
    EXPECT_EQ(device.EEPROM[41], 0);
    EXPECT_EQ(device.EEPROM[42], 0xFF);
    EXPECT_EQ(project.copies().GetActiveEEByteState(d, 41), ByteState::Definition);
    EXPECT_EQ(project.copies().GetActiveEEByteState(d, 42), ByteState::Unset);
    // With no SubItems line the device node gets no children. The event has no name, so its entry
    // is "-" alone.
    EXPECT_TRUE(project.tree().children(device.TreeNode).empty());
    EXPECT_EQ(device.EventsC, QStringList({"-"}));
    EXPECT_EQ(device.BytesToZeroBeforeProg, (QList<quint16>{40}));
}

// More than 256 properties are all laid out, so event records never land on
// the last ones.
TEST_F(DeviceFactoryTest, EveryPropertyOfALargeDefinitionIsLaidOut) {
    QStringList lines{"[General]", "EEPROMSize=400", "[Properties]", "Count=300"};
    for (int p = 0; p < 300; ++p)
        lines << QStringLiteral("Prp%1SAdr=%2|1").arg(p).arg(9 + p) << QStringLiteral("Prp%1DefV=7").arg(p);
    ASSERT_TRUE(loadDefinition(project, "Large", lines));
    const int d = factory.createDevice("Large", subgroup);
    ASSERT_GE(d, 0);
    const TDeviceItem& device = project.device(d);
    EXPECT_EQ(device.EEPROMFreeStart, 309);
    EXPECT_EQ(device.EEPROM[308], 7);
    EXPECT_EQ(project.copies().GetActiveEEByteState(d, 308), ByteState::Definition);
    EXPECT_EQ(project.copies().GetActiveEEByteState(d, 309), ByteState::Unset);
}

TEST_F(DeviceFactoryTest, IdStartWordGivesTheFirstTwoIdBytes) {
    // The value is read as two hex bytes in either case. A pair that is not hex, a missing second
    // pair, or an empty or absent line each give 0 for that byte.
    const std::vector<std::pair<QString, std::pair<int, int>>> cases = {
        {"IDStartWord=A1B2", {0xA1, 0xB2}}, {"IDStartWord=a1b2", {0xA1, 0xB2}},
        {"IDStartWord=Z1B2", {0, 0xB2}},    {"IDStartWord=A1", {0xA1, 0}},
        {"IDStartWord=", {0, 0}},           {"", {0, 0}},
    };
    int n = 0;
    for (const auto& [line, id] : cases) {
        // Each case loads its own type name, so no definition is loaded twice under the same name.
        const QString type = QStringLiteral("Id%1").arg(n++);
        ASSERT_TRUE(loadDefinition(project, type, {"[General]", "EEPROMSize=9", line}));
        const int d = factory.createDevice(type, subgroup);
        ASSERT_GE(d, 0);
        EXPECT_EQ(project.device(d).EEPROM[0], id.first) << line.toStdString();
        EXPECT_EQ(project.device(d).EEPROM[1], id.second) << line.toStdString();
    }
}

TEST_F(DeviceFactoryTest, UseNeedsALoadedTypeAndASubgroup) {
    // A group node is not a subgroup, and Missing is not loaded, so both calls return -1 and add
    // nothing.
    EXPECT_EQ(factory.createDevice("Small", group), -1);
    EXPECT_EQ(factory.createDevice("Missing", subgroup), -1);
    EXPECT_EQ(project.deviceCount(), 0);
    EXPECT_TRUE(project.tree().children(subgroup).empty());

    // Below a device the new one still goes into the subgroup.
    const int first = factory.createDevice("Small", subgroup);
    // deep is the first node under the first sub-item of the first device, two levels below it.
    const NodeId deep = project.tree().child(project.tree().child(project.device(first).TreeNode, 0), 0);
    const int second = factory.createDevice("Small", deep);
    EXPECT_EQ(project.tree().parent(project.device(second).TreeNode), subgroup);
    // The header's device byte takes the next number, 2.
    EXPECT_EQ(project.device(second).EEPROM[ImageHeader::Device], 2);
}

TEST_F(DeviceFactoryTest, DuplicateCopiesDataAndRetargetsCommandsToItself) {
    const int s = factory.createDevice("Small", subgroup);
    project.addCopy("Second");
    // Byte 12 is marked UserData and byte 11 gets the in-sync bit, so the copy's states can show
    // which bits are carried over.
    project.SetEEPROMByte(s, 12, 0x55, ByteState::UserData);
    project.setActiveByteState(s, 11, project.copies().GetActiveEEByteState(s, 11) | ByteState::InSync);
    TDeviceItem& source = project.device(s);
    // The first entry holds the source's own address 01 01 01, and the second holds 02 02 02.
    source.EventsC = {"-Pressed",
                      "0000010101"
                      "05",
                      "0102020202"
                      "06AA",
                      "-Lost"};
    source.EventSameAs = {0, 0};
    source.WatchesL = {"-Level", "010101"};
    ObjectTree& tree = project.tree();
    tree.setText(source.TreeNode, "Kitchen");
    tree.setText(tree.child(source.TreeNode, 0), "Lamp <Relay>");

    const int d = factory.duplicateDevice(source.TreeNode);
    ASSERT_EQ(d, 1);
    const TDeviceItem& copy = project.device(d);
    EXPECT_EQ(copy.EEPROM[ImageHeader::Device], 2);
    // Bytes from 9 on match the source; the header differs in its device number.
    EXPECT_TRUE(std::equal(copy.EEPROM.begin() + 9, copy.EEPROM.end(), project.device(s).EEPROM.begin() + 9));
    // Only the 01 01 01 in the first entry changes, to the copy's 01 01 02. WatchesL is copied
    // unchanged even though it holds 010101.
    EXPECT_EQ(copy.EventsC, QStringList({"-Pressed",
                                         "0000010102"
                                         "05",
                                         "0102020202"
                                         "06AA",
                                         "-Lost"}));
    EXPECT_EQ(copy.EventSameAs, Bytes({0, 0}));
    EXPECT_EQ(copy.WatchesL, project.device(s).WatchesL);
    EXPECT_EQ(tree.text(copy.TreeNode), "Copy of Kitchen");
    EXPECT_EQ(tree.text(tree.child(copy.TreeNode, 0)), "Lamp <Relay>");
    EXPECT_EQ(tree.parent(copy.TreeNode), subgroup);
    for (const TProjectCopy& c : project.copies().copies()) {
        EXPECT_EQ(c.Devices[d].ByteStates[12], ByteState::UserData);
        EXPECT_EQ(c.Devices[d].ByteStates[11], ByteState::Definition) << "in-sync bit is not copied";
    }
}

TEST_F(DeviceFactoryTest, DuplicateRefusesASourceWhoseTypeIsGone) {
    const int s = factory.createDevice("Small", subgroup);
    project.store().UnloadDeviceIni("Small");
    // The type is unloaded after creation, so the duplicate is refused and neither the device list
    // nor the tree grows.
    EXPECT_EQ(factory.duplicateDevice(project.device(s).TreeNode), -1);
    EXPECT_EQ(project.deviceCount(), 1);
    EXPECT_EQ(project.tree().children(subgroup).size(), 1u);
}

TEST_F(DeviceFactoryTest, DuplicateCopiesNoMoreThanTheShorterImage) {
    const int s = factory.createDevice("Small", subgroup);
    // The source image is longer than the definition's 48 bytes; the copy keeps the definition's
    // size.
    project.device(s).EEPROM.resize(60, 0x33); // read from a file of an older definition
    const int d = factory.duplicateDevice(project.device(s).TreeNode);
    ASSERT_GE(d, 0);
    EXPECT_EQ(project.device(d).EEPROM.size(), 48u);
}

TEST_F(DeviceFactoryTest, OpenedDeviceGetsItsLayoutAndSubTreeButKeepsItsImage) {
    auto device = std::make_unique<TDeviceItem>();
    device->DeviceType = "Small";
    device->EEPROM.assign(48, 0x77);
    device->EventSameAs = {1, 1};
    device->TreeNode = project.tree().addNode(subgroup, "Hall");
    const NodeId node = device->TreeNode;
    // The states passed here are all 0. The check at byte 9 shows that setup does not rewrite
    // them.
    const int d = project.appendDevice(std::move(device), Bytes(48, 0));

    // Setup works out the layout again (free start 40, bytes to zero) and builds the two top
    // sub-items. The image, EventSameAs and node text stay as read, and EventsC stays empty.
    ASSERT_TRUE(factory.setUpOpenedDevice(d));
    const TDeviceItem& opened = project.device(d);
    EXPECT_EQ(opened.EEPROM, Bytes(48, 0x77));
    EXPECT_EQ(opened.EventSameAs, Bytes({1, 1}));
    EXPECT_EQ(opened.EEPROMFreeStart, 40);
    EXPECT_EQ(opened.BytesToZeroBeforeProg, (QList<quint16>{9, 0}));
    EXPECT_TRUE(opened.EventsC.isEmpty());
    EXPECT_EQ(project.copies().GetActiveEEByteState(d, 9), 0);
    EXPECT_EQ(project.tree().text(node), "Hall");
    EXPECT_EQ(project.tree().image(node), 20);
    EXPECT_EQ(project.tree().children(node).size(), 2u);
    EXPECT_TRUE(project.isModified());

    // No device has index 5, so setup returns false.
    EXPECT_FALSE(factory.setUpOpenedDevice(5));
}

} // namespace
