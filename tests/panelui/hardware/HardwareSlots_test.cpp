/*
 * Tests of the hardware slot functions on a raw script. chooseDevice writes a ">Name:address" line
 * for a slot, readSlots maps each slot's line back to an index in a DeviceChoiceList, and
 * clearSlot removes that line. Each test adds devices through the MakerFixture helpers, builds
 * their choice list, and checks the exact lines of a script that starts out as headerOnly. The
 * choose helper turns a list index into the device, sub-item and text that chooseDevice takes. An
 * empty returned string means the line was written; a non-empty one is a message, and the script
 * is left as it was.
 */
#include "panelui/MakerFixture.h"

#include "panelui/hardware/HardwareSlots.h"
#include "panelui/macros/DeviceMacros.h"
#include "panelui/script/ScriptLayout.h"

using namespace HardwareSlots;

namespace {

// The about and groups lines at 0 and 1, then an empty Lights block. Comparing a script with a
// fresh one shows that a slot line was removed and nothing else changed.
RawScript headerOnly() {
    RawScript s;
    s.append(ScriptLayout::DefaultAbout);
    s.append(ScriptLayout::DefaultGroups);
    s.append("Lights");
    s.append("EndLights");
    return s;
}

} // namespace

class HardwareSlotsTest : public MakerFixture {
protected:
    // Looks up entry `choice` of the list and passes its device, sub-item and text on for `slot`;
    // the result is chooseDevice's message, empty on success.
    QString choose(RawScript& s, const DeviceChoiceList& list, int slot, int choice) {
        const DeviceChoice& e = list.entry(choice);
        return chooseDevice(s, project, {e.device, e.subItem, e.text}, slot);
    }
};

TEST_F(HardwareSlotsTest, EverySlotWritesItsLineAtLineTwo) {
    addLamp("G", "S", "Lamp", 1, 2, 3);
    const DeviceChoiceList list = choices();
    // Indexed by slot; index 0 is null because the loop below starts at slot 1. Each line ends
    // with the lamp's address 1,2,3 written as the hex pairs 010203.
    const char* const lines[] = {nullptr,
                                 ">MusicPlayer:010203",
                                 ">ScenarioEditor:010203",
                                 ">WiFiModule:010203",
                                 ">GSMModule:010203",
                                 ">RemoteControl1:010203",
                                 ">RemoteControl1+:010203"};
    for (int slot = 1; slot < int(Slots.size()); ++slot) {
        RawScript s = headerOnly();
        ASSERT_EQ(choose(s, list, slot, 0), "");
        EXPECT_EQ(s.line(2), lines[slot]);
        // Five lines: about, groups, the slot line at 2, Lights and EndLights.
        EXPECT_EQ(s.count(), 5);
        EXPECT_EQ(readSlots(s, project, list)[slot], 0);
        EXPECT_TRUE(clearSlot(s, slot));
        EXPECT_EQ(s, headerOnly());
        // A second clear finds no line for the slot and reports false.
        EXPECT_FALSE(clearSlot(s, slot));
    }
}

TEST_F(HardwareSlotsTest, ChoosingAgainReplacesInPlaceAndNewLinesGoFirst) {
    addLamp("G", "S", "One", 1, 2, 3);
    addLamp("G", "S", "Two", 1, 2, 4);
    const DeviceChoiceList list = choices();
    RawScript s = headerOnly();
    ASSERT_EQ(choose(s, list, 3, 0), "");
    ASSERT_EQ(choose(s, list, 4, 1), "");
    EXPECT_EQ(s.lines().mid(2, 2), QStringList({">GSMModule:010204", ">WiFiModule:010203"}));
    // Choosing slot 3 again rewrites its line at 3 instead of adding one, so the count stays at
    // the four header-only lines plus two.
    ASSERT_EQ(choose(s, list, 3, 1), "");
    EXPECT_EQ(s.lines().mid(2, 2), QStringList({">GSMModule:010204", ">WiFiModule:010204"}));
    EXPECT_EQ(s.count(), 6);
}

TEST_F(HardwareSlotsTest, ASubItemOfAnOrdinarySlotIsReadBackAsItsDevice) {
    addBoard("G", "S", "Board", 1, 2, 3);
    const DeviceChoiceList list = choices();
    RawScript s = headerOnly();
    // Key "0-1" is sub-item 1 of device 0. The line holds only the address, so readSlots gives
    // back the device's own entry "0-".
    ASSERT_EQ(choose(s, list, 2, list.indexOfKey("0-1")), "");
    EXPECT_EQ(s.line(2), ">ScenarioEditor:010203");
    EXPECT_EQ(readSlots(s, project, list)[2], list.indexOfKey("0-"));
}

TEST_F(HardwareSlotsTest, TheAmplifierKeepsItsRelayChannel) {
    addLamp("G", "S", "Lamp", 1, 1, 1);
    addBoard("G", "S", "Board", 1, 2, 3);
    const DeviceChoiceList list = choices();
    RawScript s = headerOnly();
    const int second = list.indexOfKey("1-1");
    ASSERT_EQ(choose(s, list, Amplifier, second), "");
    // The amplifier line carries relay macros expanded for the chosen entry, so reading it back
    // gives that sub-item entry ("1-1") and not just the board's "1-".
    EXPECT_EQ(s.line(2), ">AmplifierRelay:0102030A02-0102030D|0102030D|0102038D-CPSS 2,4");
    EXPECT_EQ(readSlots(s, project, list)[Amplifier], second);
    ASSERT_EQ(choose(s, list, Amplifier, list.indexOfKey("1-0")), "");
    EXPECT_EQ(readSlots(s, project, list)[Amplifier], list.indexOfKey("1-0"));
    // A device without the relay's commands keeps the macros it does not
    // define; without an address in front the line names no device.
    ASSERT_EQ(choose(s, list, Amplifier, 0), "");
    EXPECT_EQ(s.line(2),
              ">AmplifierRelay:{DEVICE_rly_COMMAND_SwitchOnOffAuto}-01010112|01010112|01010192-CPSS "
              "{DEVICE_rly_VALUE_IsOn},{DEVICE_rly_VALUE_IsAuto}");
    // Without an address at the front, readSlots finds no device for the slot.
    EXPECT_EQ(readSlots(s, project, list)[Amplifier], -1);
}

TEST_F(HardwareSlotsTest, ALineWhoseDeviceIsGoneShowsAnEmptySlot) {
    addLamp("G", "S", "One", 1, 2, 3);
    addLamp("G", "S", "Two", 1, 2, 4);
    RawScript s = headerOnly();
    ASSERT_EQ(choose(s, choices(), 3, 1), "");
    // The device and its names are both removed, so choices() no longer lists it. readSlots then
    // gives -1 for the slot, while the line stays in the script.
    project.removeDevice(1);
    names.devices.remove(1);
    EXPECT_EQ(readSlots(s, project, choices())[3], -1);
    EXPECT_EQ(s.line(2), ">WiFiModule:010204");
}

TEST_F(HardwareSlotsTest, AShortScriptGetsItsHeaderLinesFirst) {
    addLamp("G", "S", "Lamp", 1, 2, 3);
    RawScript s;
    s.append("About only");
    ASSERT_EQ(choose(s, choices(), 5, 0), "");
    EXPECT_EQ(s.lines(), QStringList({"About only", "", ">RemoteControl1:010203"}));
}

TEST_F(HardwareSlotsTest, AFailedExpansionWritesNothing) {
    // A device type whose SwitchOnOffAuto command value is "x", which the amplifier line's macros
    // cannot use.
    ASSERT_TRUE(project.store().LoadDeviceIniFromBytes(
        "BadRelay",
        "[General]\nEEPROMSize=16\n[FCUI]\nSubItems=0\nCmdCount=1\nCmd0Name=SwitchOnOffAuto\nCmd0Valu=x\n"));
    const int d = addTestDevice(project, "BadRelay", 1, 2, 3);
    names.devices[d] = {"G", "S", "Bad", {{"Out", {}}}};
    const DeviceChoiceList list = choices();
    RawScript s = headerOnly();
    // The non-empty result is the message; the script must still equal headerOnly.
    EXPECT_FALSE(choose(s, list, Amplifier, list.indexOfKey("0-0")).isEmpty());
    EXPECT_EQ(s, headerOnly());
}
