/*
 * Checks selectionView, which reports what the editor shows for a selected tree node, and the
 * SelectionEdits calls that write typed values back into the tree and the device images. The
 * fixture loads one definition, Switch, places two devices in one subgroup and a third in a
 * sibling subgroup, so each edit can be seen to reach only the right devices. Tests reach nodes by
 * child rows below a device node, and they read image bytes and byte states to check what each
 * edit wrote and marked. The modified flag is cleared after setup, so each test sees only its own
 * changes.
 */
#include "editor/TreeTestSupport.h"

#include "editor/project/ByteState.h"
#include "editor/selection/SelectionEdits.h"
#include "editor/selection/SelectionStep.h"
#include "editor/tree/ObjectCommands.h"

#include <gtest/gtest.h>

namespace {

// Sub-items 0 Main[G], 1 Input 1[I], 2 Nested[G] and 3 Deep[I] nested under
// it, 4 Out[O], 5 Keys[B] with three buttons, the last placed past the image.
const QStringList Switch = {
    "[General]",
    "EEPROMSize=64",
    "IDStartWord=0A01",
    "Description=A test switch.",
    "SubItems=Main[G],Input 1[I], Nested[G], Deep[I],Out[O],Keys[B]",
    "[Properties]",
    "Count=2",
    "Prp0Name=Delay",
    "Prp0SAdr=10|1",
    "Prp0Rang=0-255",
    "Prp0Rel2=1",
    "Prp1Name=Level",
    "Prp1SAdr=11|1",
    "Prp1Rang=0-255",
    "Prp1Rel2=3",
    "[Events]",
    "Count=1",
    "Evnt0Name=Pressed",
    "Evnt0CAdr=50",
    "Evnt0Rel2=1",
    "[Commands]",
    "Count=1",
    "Cmd0Name=Toggle",
    "Cmd0Valu=21",
    "Cmd0Rel2=2",
    "Cmd0Rtrn=Result,Bit 0",
    "[PushButtons]",
    "Count=3",
    "Btn0DAdr=20",
    "Btn0NameSize=8",
    "Btn0IconSize=2",
    "Btn0Rel2=5",
    "Btn1DAdr=34",
    "Btn1NameSize=8",
    "Btn1NameEnc=WideString",
    "Btn1Rel2=5",
    "Btn2DAdr=60",
    "Btn2NameSize=8",
    "Btn2Rel2=5",
};

class SelectionStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The definition must load and be in the library before commands.use can place devices
        // built from it.
        ASSERT_TRUE(loadDefinition(project, "Switch", Switch));
        project.library().insert("Switch", -1);
        group = commands.newGroup();
        subgroup = commands.newSubgroup(group);
        // first and second share one subgroup, while other sits in a second subgroup of the same
        // group, so a subgroup address edit reaches two of the three devices and a group edit
        // reaches all three.
        first = commands.use(0, subgroup);
        second = commands.use(0, subgroup);
        // A negative index means the device was not placed, and later tests index images with it.
        ASSERT_GE(second, 0);
        other = commands.use(0, commands.newSubgroup(group));
        // Building the tree marks the project modified; clearing the flag here lets tests check
        // isModified for their own edits alone.
        project.clearModified();
    }

    // The node reached from a device node through child rows.
    NodeId path(int device, std::initializer_list<int> rows) const {
        // Each row picks a child of the node reached so far, so {1, 1, 0} is the first child of
        // the second child of the device's second child.
        NodeId node = project.device(device).TreeNode;
        for (const int r : rows)
            node = tree().child(node, r);
        return node;
    }
    const ObjectTree& tree() const { return project.tree(); }
    Bytes bytes(int device, int from, int count) const {
        const Bytes& image = project.device(device).EEPROM;
        // Copies count bytes starting at from; callers keep that range inside the 64-byte image.
        return Bytes(image.begin() + from, image.begin() + from + count);
    }
    quint8 state(int device, int address) const {
        // Only the kind of the active copy's byte state is kept, so tests compare against kinds
        // such as Address or UserData.
        return ByteState::kind(project.copies().GetActiveEEByteState(device, address));
    }

    Project project;
    ScriptedPrompts prompts;
    ObjectCommands commands{project, prompts};
    NodeId group = NoNode, subgroup = NoNode;
    int first = -1, second = -1, other = -1;
};

TEST_F(SelectionStepTest, NothingSelectedShowsNothing) {
    // With no node there is nothing to show: no general fields, no device and no item panel.
    const SelectionView v = selectionView(project, NoNode);
    EXPECT_FALSE(v.general);
    EXPECT_EQ(v.SelectedDeviceIndex, -1);
    EXPECT_EQ(v.itemPanel, ItemPanelKind::None);
}

TEST_F(SelectionStepTest, GeneralFieldsOfGroupAndDevice) {
    // The subgroup address becomes 20 so that the device prefix shows it; the group keeps address
    // 1.
    ASSERT_TRUE(SelectionEdits::setAddress(project, subgroup, "20"));
    const SelectionView g = selectionView(project, group);
    EXPECT_TRUE(g.general);
    EXPECT_TRUE(g.addressShown);
    EXPECT_EQ(g.addressPrefix, "");
    EXPECT_EQ(g.address, 1);
    EXPECT_FALSE(g.deviceIdShown);
    EXPECT_EQ(g.SelectedDeviceIndex, -1);

    project.setActiveDeviceId(first, {0x12, 0x34, 0xAB, 0xCD});
    const SelectionView d = selectionView(project, project.device(first).TreeNode);
    EXPECT_TRUE(d.general);
    EXPECT_EQ(d.SelectedDeviceIndex, first);
    // The device prefix is the group address, then the subgroup address, then a dot (1 and 20
    // here), and the device's own address 1 is shown apart from it.
    EXPECT_EQ(d.addressPrefix, "1.20.");
    EXPECT_EQ(d.address, 1);
    EXPECT_TRUE(d.deviceIdShown);
    // The ID splits into the definition's IDStartWord 0A01 and the four ID bytes written as eight
    // hex digits.
    EXPECT_EQ(d.idPrefix, "0A01");
    EXPECT_EQ(d.idDigits, "1234ABCD");
    EXPECT_EQ(d.description, "A test switch.");
    EXPECT_FALSE(d.iconEnabled);
    EXPECT_EQ(d.propertySubItem, -1);
}

TEST_F(SelectionStepTest, PanelsOfSubItemsAndItems) {
    struct Case {
        const char* what;
        std::initializer_list<int> rows;
        bool general;
        int propertySubItem;
        int button;
        ItemPanelKind item;
        std::initializer_list<int> itemRows;
    };
    // Rows: 0 is Main and 1 is Input 1, which holds its event at 0 and Nested and Deep at 1 and 2;
    // 3 is Keys with its buttons, and Nested holds Toggle, whose child is the return list. Group
    // entries show no general fields while input entries and buttons do, and a return-list node
    // opens its command's panel, so itemNode points at the command.
    const Case cases[] = {
        {"[G] entry", {0}, false, 0, -1, ItemPanelKind::None, {}},
        {"[I] entry", {1}, true, 1, -1, ItemPanelKind::None, {}},
        {"nested [G]", {1, 1}, false, 2, -1, ItemPanelKind::None, {}},
        {"nested [I]", {1, 2}, true, 3, -1, ItemPanelKind::None, {}},
        {"event", {1, 0}, false, -1, -1, ItemPanelKind::Event, {1, 0}},
        {"command under a nested entry", {1, 1, 0}, false, -1, -1, ItemPanelKind::Command, {1, 1, 0}},
        {"return list of that command", {1, 1, 0, 0}, false, -1, -1, ItemPanelKind::Command, {1, 1, 0}},
        {"first push button", {3, 0}, true, -1, 0, ItemPanelKind::None, {}},
        {"wide push button", {3, 1}, true, -1, 1, ItemPanelKind::None, {}},
        {"push button past the image", {3, 2}, true, -1, -1, ItemPanelKind::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NodeId node = path(first, c.rows);
        ASSERT_NE(node, NoNode);
        const SelectionView v = selectionView(project, node);
        EXPECT_EQ(v.SelectedDeviceIndex, first);
        EXPECT_EQ(v.general, c.general);
        // No entry or item below a device shows an address.
        EXPECT_FALSE(v.addressShown);
        EXPECT_EQ(v.propertySubItem, c.propertySubItem);
        // Button 2 starts at 60 with an 8-byte name that would end at 68, past the 64-byte image,
        // so the view holds no button for it.
        EXPECT_EQ(v.pushButton ? v.pushButton->number : -1, c.button);
        EXPECT_EQ(v.itemPanel, c.item);
        // Cases without itemRows expect NoNode.
        EXPECT_EQ(v.itemNode, c.itemRows.size() ? path(first, c.itemRows) : NoNode);
    }
}

TEST_F(SelectionStepTest, RenamedSubItemsKeepTheirPropertyPanel) {
    const NodeId input = path(first, {1});
    // An untouched entry shows an empty name with its tag text as the placeholder.
    SelectionView v = selectionView(project, input);
    EXPECT_EQ(v.name, "");
    EXPECT_EQ(v.placeholder, "<Input 1>");
    // The typed name goes in front of the placeholder in the tree text, and the view splits it off
    // again, so the property panel still finds sub-item 1.
    SelectionEdits::setName(project, input, "Kitchen", v.placeholder);
    EXPECT_EQ(tree().text(input), "Kitchen <Input 1>");
    EXPECT_TRUE(project.isModified());
    v = selectionView(project, input);
    EXPECT_EQ(v.name, "Kitchen");
    EXPECT_EQ(v.propertySubItem, 1);

    // An entry without a tag loses its definition text when renamed.
    const NodeId main = path(first, {0});
    // setText bypasses SelectionEdits and adds no placeholder, yet the view still maps this node
    // to sub-item 0.
    project.tree().setText(main, "Hall");
    EXPECT_EQ(selectionView(project, main).propertySubItem, 0);
}

TEST_F(SelectionStepTest, AddressEdits) {
    const auto addressBytes = [&](int d) {
        return bytes(d, ImageHeader::Group, 3);
    };
    const Bytes before = addressBytes(first);
    for (const char* ignored : {"256", "", "1 2", "-1", "abc"}) {
        SCOPED_TRACE(ignored);
        EXPECT_FALSE(SelectionEdits::setAddress(project, subgroup, ignored));
    }
    // None of the rejected texts changed the three address bytes or the modified flag.
    EXPECT_EQ(addressBytes(first), before);
    EXPECT_FALSE(project.isModified());

    // Zero is accepted as an address.
    ASSERT_TRUE(SelectionEdits::setAddress(project, subgroup, "0"));
    EXPECT_EQ(tree().GetObjectAddress(subgroup), 0);
    EXPECT_TRUE(project.isModified());
    ASSERT_TRUE(SelectionEdits::setAddress(project, subgroup, "20"));
    // The address list holds its text in hex, so 20 shows as 14.
    EXPECT_EQ(tree().ObjectsAddress()[tree().GetObjectAddress(subgroup, true)].text(), "14");
    for (const int d : {first, second}) {
        EXPECT_EQ(project.device(d).EEPROM[ImageHeader::Subgroup], 20);
        EXPECT_EQ(state(d, ImageHeader::Subgroup), ByteState::Address);
    }
    // other lies in the second subgroup, whose address byte stays 2.
    EXPECT_EQ(project.device(other).EEPROM[ImageHeader::Subgroup], 2);

    ASSERT_TRUE(SelectionEdits::setAddress(project, group, "7"));
    for (const int d : {first, second, other})
        EXPECT_EQ(project.device(d).EEPROM[ImageHeader::Group], 7);

    ASSERT_TRUE(SelectionEdits::setAddress(project, project.device(second).TreeNode, "99"));
    // A device address goes into that device's image alone, and first keeps 1.
    EXPECT_EQ(project.device(second).EEPROM[ImageHeader::Device], 99);
    EXPECT_EQ(project.device(first).EEPROM[ImageHeader::Device], 1);
}

TEST_F(SelectionStepTest, DeviceIdIsStoredOnlyWhenComplete) {
    // Too few digits, or a non-hex G, are refused before anything is written.
    EXPECT_FALSE(SelectionEdits::setDeviceId(project, first, "0012 3"));
    EXPECT_FALSE(SelectionEdits::setDeviceId(project, first, "0012 34G6"));
    EXPECT_FALSE(project.isModified());
    EXPECT_EQ(bytes(first, 2, 4), Bytes({0, 0, 0, 0}));

    // The blank is dropped and the eight digits fill image bytes 2 to 5; the full ID puts
    // IDStartWord 0A01 in front of them.
    ASSERT_TRUE(SelectionEdits::setDeviceId(project, first, "0012 3456"));
    EXPECT_EQ(bytes(first, 2, 4), Bytes({0x00, 0x12, 0x34, 0x56}));
    EXPECT_EQ(project.copies().GetActiveDeviceID(first), "0A0100123456");
    EXPECT_TRUE(project.isModified());
}

TEST_F(SelectionStepTest, PushButtonNamesIn8And16BitCharacters) {
    struct Case {
        int row;
        const char* typed;
        int limit;
        Bytes expected;
    };
    const Case cases[] = {
        {0, "Light", 8, {0x4C, 0x69, 0x67, 0x68, 0x74, 0x00}},
        {0, "  Hallway lamp ", 8, {'H', 'a', 'l', 'l', 'w', 'a', 'y', ' ', 0xEE}},
        {1, "AB", 4, {0x00, 0x41, 0x00, 0x42, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const NodeId node = path(first, {3, c.row});
        const SelectionView v = selectionView(project, node);
        ASSERT_TRUE(v.pushButton);
        // Button 0 stores 8-bit characters, so its limit is NameSize 8; button 1 is WideString, so
        // the same 8 bytes hold 4 characters.
        EXPECT_EQ(v.pushButton->nameLimit(), c.limit);
        // 0xEE one byte past the name field shows whether a write runs over it: "Light" ends with
        // a 0 terminator, while "  Hallway lamp " is trimmed and cut to 8 characters with no
        // terminator, which leaves 0xEE in place.
        project.SetEEPROMByte(first, v.pushButton->nameAddr + 8, 0xEE, ByteState::Definition);
        SelectionEdits::setName(project, node, c.typed, v.placeholder, first, &*v.pushButton);
        // The wide name "AB" is written high byte first, as 00 41 00 42, followed by a 16-bit 0.
        EXPECT_EQ(bytes(first, v.pushButton->nameAddr, int(c.expected.size())), c.expected);
        EXPECT_EQ(state(first, v.pushButton->nameAddr), ByteState::UserData);
    }
    // The tree text keeps the button's placeholder after the typed name.
    EXPECT_EQ(tree().text(path(first, {3, 1})), "AB <Buttons1>");
}

TEST_F(SelectionStepTest, PushButtonCommandsAssignedAndCleared) {
    // second gets device address 9 so that its address can be told apart from first's inside the
    // command record.
    ASSERT_TRUE(SelectionEdits::setAddress(project, project.device(second).TreeNode, "9"));
    const SelectionView v = selectionView(project, path(first, {3, 0}));
    ASSERT_TRUE(v.pushButton);
    const PushButtonRecord& button = *v.pushButton;
    EXPECT_EQ(button.commandAddr(), 30);
    // A fresh image holds no command at the button's command address.
    EXPECT_FALSE(button.command(project.device(first).EEPROM));

    // Only a command node counts, also one below a nested entry.
    EXPECT_FALSE(SelectionEdits::assignButtonCommand(project, first, button, path(second, {1, 0})));
    // The event node and the return list below the command are both refused; only the command node
    // itself is accepted.
    EXPECT_FALSE(SelectionEdits::assignButtonCommand(project, first, button, path(second, {1, 1, 0, 0})));
    const auto assigned =
        SelectionEdits::assignButtonCommand(project, first, button, path(second, {1, 1, 0}));
    ASSERT_TRUE(assigned);
    // The target's group 1, subgroup 1 and device 9, followed by the command value 21 from
    // Cmd0Valu.
    const Bytes expected{1, 1, 9, 21};
    EXPECT_EQ(bytes(first, 30, 4), expected);
    EXPECT_EQ(button.command(project.device(first).EEPROM), assigned);
    // The last of the four bytes is marked as user data.
    EXPECT_EQ(state(first, 33), ByteState::UserData);

    // A name the definition no longer has changes nothing.
    project.tree().setText(path(other, {1, 1, 0}), "Gone");
    // Once the node is renamed Gone, no command of the definition matches it, so the record keeps
    // the earlier assignment.
    EXPECT_FALSE(SelectionEdits::assignButtonCommand(project, first, button, path(other, {1, 1, 0})));
    EXPECT_EQ(bytes(first, 30, 4), expected);

    project.clearModified();
    // Clearing zeroes the four bytes, gives them back the Definition state, and still counts as a
    // change.
    SelectionEdits::clearButtonCommand(project, first, button);
    EXPECT_EQ(bytes(first, 30, 4), Bytes(4, 0));
    for (int a = 30; a < 34; ++a)
        EXPECT_EQ(state(first, a), ByteState::Definition);
    EXPECT_TRUE(project.isModified());
    EXPECT_FALSE(button.command(project.device(first).EEPROM));
}

} // namespace
