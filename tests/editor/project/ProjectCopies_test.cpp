/*
 * Tests how a Project keeps its named copies. Each copy holds a six-byte ID and the byte states
 * for every device, and one copy is active. Edits to the image, the ID or the device list must
 * show up correctly in every copy. From the asserted numbers, UserData alone reads 0x01, UserData
 * with InSync reads 0x81, and the kind fill uses reads 0x03.
 */
#include "editor/project/ByteState.h"
#include "editor/project/Project.h"

#include <gtest/gtest.h>

namespace {

// A project of `devices` devices of 16 bytes, IDs starting AB CD, every byte
// of kind 3.
void fill(Project& p, int devices) {
    for (int d = 0; d < devices; ++d) {
        auto item = std::make_unique<TDeviceItem>();
        item->EEPROM.assign(16, 0xFF);
        item->EEPROM[0] = 0xAB;
        item->EEPROM[1] = 0xCD;
        for (int i = 2; i < 6; ++i)
            item->EEPROM[i] = 0;
        p.appendDevice(std::move(item), Bytes(16, ByteState::Definition));
    }
}

// Reads a raw state from any copy, not only the active one, so a test can see what a write did to
// copies it is not editing.
quint8 stateIn(const Project& p, int copy, int device, int address) {
    return p.copies().copies()[copy].Devices[device].ByteStates[address];
}

TEST(ProjectCopies, NewProjectHasOneActiveOriginal) {
    Project p;
    ASSERT_EQ(p.copies().count(), 1);
    EXPECT_EQ(p.copies().active().Name, "Original");
    EXPECT_EQ(p.copies().activeCopy(), 0);
    fill(p, 2);
    p.addCopy("B");
    p.activateCopy(1);
    p.clear();
    EXPECT_EQ(p.copies().count(), 1);
    EXPECT_EQ(p.copies().activeCopy(), 0);
    EXPECT_TRUE(p.copies().active().Devices.empty());
}

TEST(ProjectCopies, SetEEPROMByteAcrossCopies) {
    Project p;
    fill(p, 1);
    p.addCopy("B");
    p.SetEEPROMByte(0, 10, 0x42, ByteState::UserData);
    // Copy 0 has the byte in the device, copy 1 does not.
    p.setActiveByteState(0, 10, p.copies().GetActiveEEByteState(0, 10) | ByteState::InSync);
    // Only the active copy gets InSync, 0x01 | 0x80 = 0x81; copy 1 keeps the plain UserData state
    // 0x01.
    ASSERT_EQ(stateIn(p, 0, 0, 10), 0x81);
    ASSERT_EQ(stateIn(p, 1, 0, 10), 0x01);

    p.SetEEPROMByte(0, 10, 0x42, ByteState::UserData); // same value and kind
    EXPECT_EQ(stateIn(p, 0, 0, 10), 0x81);
    EXPECT_EQ(stateIn(p, 1, 0, 10), 0x01);

    p.SetEEPROMByte(0, 10, 0x42, ByteState::Definition); // same value, other kind
    // A new kind replaces the state and drops InSync, even though the value is unchanged.
    EXPECT_EQ(stateIn(p, 0, 0, 10), 0x03);

    p.setActiveByteState(0, 10, 0x81);
    p.SetEEPROMByte(0, 10, 0x43, ByteState::UserData); // other value
    // A new value drops InSync in every copy, so 0x81 falls back to 0x01.
    EXPECT_EQ(stateIn(p, 0, 0, 10), 0x01);
    EXPECT_EQ(stateIn(p, 1, 0, 10), 0x01);
    EXPECT_EQ(p.device(0).EEPROM[10], 0x43);
}

TEST(ProjectCopies, SetEEPROMByteOutsideTheImageWritesNothing) {
    Project p;
    fill(p, 1);
    const Bytes before = p.device(0).EEPROM;
    // Address 16 is one past the 16-byte image, -1 is below it, and device 1 does not exist.
    p.SetEEPROMByte(0, 16, 1, ByteState::UserData);
    p.SetEEPROMByte(0, -1, 1, ByteState::UserData);
    p.SetEEPROMByte(1, 0, 1, ByteState::UserData);
    EXPECT_EQ(p.device(0).EEPROM, before);
}

TEST(ProjectCopies, NewCopyHasZeroIdTailAndNothingInSync) {
    Project p;
    fill(p, 2);
    p.setActiveDeviceId(1, {0x12, 0x34, 0x56, 0x78});
    p.setActiveByteState(1, 12, 0x81);
    const int b = p.addCopy("B");
    const TCopyDevice& entry = p.copies().copies()[b].Devices[1];
    // The new copy's ID comes from image bytes 0 and 1 with a zeroed tail, not from the active
    // copy's 12 34 56 78. Its states lose InSync, so 0x81 becomes 0x01.
    EXPECT_EQ(entry.DeviceID, (DeviceId{0xAB, 0xCD, 0, 0, 0, 0}));
    EXPECT_EQ(entry.ByteStates[12], 0x01);
    EXPECT_EQ(entry.ByteStates[13], 0x03);
    EXPECT_EQ(p.copies().activeCopy(), 0);
}

TEST(ProjectCopies, ActivationWritesIdsAndNothingElse) {
    Project p;
    fill(p, 2);
    p.addCopy("B");
    p.activateCopy(1);
    p.setActiveDeviceId(0, {1, 2, 3, 4});
    Bytes expected = p.device(0).EEPROM;
    p.activateCopy(0);
    // Activating copy 0 writes its zero ID tail into image bytes 2 to 5, and every other byte
    // stays as copy 1 left it.
    expected[2] = expected[3] = expected[4] = expected[5] = 0;
    EXPECT_EQ(p.device(0).EEPROM, expected);
    p.activateCopy(1);
    EXPECT_EQ(p.copies().GetActiveDeviceID(0), "ABCD01020304");
    EXPECT_TRUE(p.isModified());
}

TEST(ProjectCopies, SettingTheIdMakesTheWholeDeviceDue) {
    Project p;
    fill(p, 1);
    for (int a = 0; a < 16; ++a)
        p.setActiveByteState(0, a, p.copies().GetActiveEEByteState(0, a) | ByteState::InSync);
    // A new ID clears InSync on all 16 bytes, not only on the ID bytes.
    p.setActiveDeviceId(0, {0x34, 0x0A, 0x00, 0xFF});
    EXPECT_EQ(p.copies().GetActiveDeviceID(0), "ABCD340A00FF");
    for (int a = 0; a < 16; ++a)
        EXPECT_FALSE(ByteState::inSync(p.copies().GetActiveEEByteState(0, a)));
}

TEST(ProjectCopies, DeletingCopiesKeepsTheActiveOneRight) {
    struct Case {
        int active;
        int deleted;
        int expectedActive;
        const char* expectedActiveName;
        int expectedSelection;
    };
    // With copies A, B and C: deleting below the active copy shifts it down (active 2, deleted 0
    // leaves C at 1). Deleting the active copy picks the one now at its index, or the new last one
    // (2, 2 gives B at 1). The returned selection is the deleted index clamped to the new last
    // index.
    for (const Case c :
         {Case{2, 2, 1, "B", 1}, Case{2, 0, 1, "C", 0}, Case{0, 0, 0, "B", 0}, Case{1, 2, 1, "B", 1}}) {
        Project p;
        fill(p, 1);
        p.renameCopy(0, "A");
        p.addCopy("B");
        p.addCopy("C");
        p.activateCopy(c.active);
        EXPECT_EQ(p.deleteCopy(c.deleted), c.expectedSelection);
        EXPECT_EQ(p.copies().count(), 2);
        EXPECT_EQ(p.copies().activeCopy(), c.expectedActive) << c.active << " " << c.deleted;
        EXPECT_EQ(p.copies().active().Name, c.expectedActiveName);
    }
}

TEST(ProjectCopies, TheLastCopyCannotBeDeleted) {
    Project p;
    // Deleting fails with -1 both for the only copy and for an index out of range.
    EXPECT_EQ(p.deleteCopy(0), -1);
    EXPECT_EQ(p.deleteCopy(5), -1);
    EXPECT_EQ(p.copies().count(), 1);
}

TEST(ProjectCopies, DevicesFollowTheListInEveryCopy) {
    Project p;
    fill(p, 3);
    p.addCopy("B");
    p.setActiveByteState(2, 9, 0x81);
    // Removing device 1 drops it from every copy, so device 2's state 0x81 moves to index 1.
    p.removeDevice(1);
    for (const TProjectCopy& copy : p.copies().copies())
        EXPECT_EQ(copy.Devices.size(), 2u);
    EXPECT_EQ(stateIn(p, 0, 1, 9), 0x81);
}

TEST(ProjectCopies, DuplicateCopiesActiveStatesFromByteNine) {
    Project p;
    fill(p, 2);
    p.addCopy("B");
    p.setActiveByteState(0, 9, 0x81);
    p.setActiveByteState(0, 3, 0x84);
    // States from byte 9 on are taken from the active copy into the destination in every copy,
    // with InSync cleared. Copy 1 gets 0x01 even though its own source byte held 0x03.
    p.duplicateDeviceData(0, 1);
    for (int copy = 0; copy < 2; ++copy) {
        EXPECT_EQ(stateIn(p, copy, 1, 9), 0x01);
        EXPECT_EQ(stateIn(p, copy, 1, 3), 0x03); // the header stays the destination's own
    }
}

} // namespace
