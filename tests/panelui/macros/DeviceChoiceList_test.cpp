/*
 * Tests of the device choice list that MakerFixture::choices builds from the project's devices and
 * names. Each device gives an entry keyed "index-", followed by one "index-ordinal" entry per
 * usable sub-item. Texts join the names with "::" as NameOptions choose. problems collects the
 * messages for sub-items that cannot be listed.
 */
#include "panelui/MakerFixture.h"

TEST_F(MakerFixture, ChoiceListNamesFollowTheNameSettings) {
    addLamp("Ground", "Hall", "Lamp", 1, 2, 3);
    const struct {
        bool group, subgroup;
        const char* text;
    } cases[] = {
        {true, true, "Ground::Hall::Lamp"},
        {false, true, "Hall::Lamp"},
        {true, false, "Ground::Lamp"},
        {false, false, "Lamp"},
    };
    // All four combinations of the two name options; the one lamp keeps key "0-" in each.
    for (const auto& c : cases) {
        NameOptions options;
        options.IncludeGroupName = c.group;
        options.IncludeSubgroupName = c.subgroup;
        const DeviceChoiceList list = choices(options);
        EXPECT_EQ(list.texts(), QStringList{c.text});
        EXPECT_EQ(list.keys(), QStringList{"0-"});
    }
}

TEST_F(MakerFixture, SubItemEntriesFollowTheirDevice) {
    for (int i = 0; i < 3; ++i)
        addLamp("G", "S", QString("Lamp %1").arg(i), 1, 1, quint8(i + 1));
    addBoard("G", "S", "Board", 1, 1, 9);
    addLamp("G", "S", "Last", 1, 1, 10);
    const DeviceChoiceList list = choices();
    // The board, device 3, adds 3-0 and 3-1 after its own entry, so the last lamp, device 4,
    // stands at index 6.
    EXPECT_EQ(list.keys(), QStringList({"0-", "1-", "2-", "3-", "3-0", "3-1", "4-"}));
    // SubItems "2,0": child 2 comes first with ordinal 0, then child 0.
    EXPECT_EQ(list.texts().mid(3, 3),
              QStringList({"G::S::Board", "G::S::Board::Relay B", "G::S::Board::Module"}));
    EXPECT_EQ(list.entry(4).device, 3);
    EXPECT_EQ(list.entry(4).subItem, 0);
    EXPECT_EQ(list.indexOfKey("3-1"), 5);
    // A key with no entry gives -1.
    EXPECT_EQ(list.indexOfKey("3-2"), -1);
    EXPECT_TRUE(list.problems().isEmpty());
}

TEST_F(MakerFixture, SubItemsTheNodeLacksAreLeftOutWithAMessage) {
    ASSERT_TRUE(project.store().LoadDeviceIniFromBytes(
        "Odd", "[General]\nEEPROMSize=16\n[FCUI]\nSubItems=1,x,7,0\n"));
    const int d = addTestDevice(project, "Odd", 1, 1, 1);
    names.devices[d] = {"G", "S", "Odd one", {{"Zero", {}}, {"One", {}}}};
    const DeviceChoiceList list = choices();
    // The ordinals stay those of the SubItems list, so each entry keeps its
    // own command and value items.
    EXPECT_EQ(list.keys(), QStringList({"0-", "0-0", "0-3"}));
    // Ordinal 3 names child 0, "Zero"; "x" and 7 are left out, and one message names the type
    // "Odd".
    EXPECT_EQ(list.texts()[2], "G::S::Odd one::Zero");
    ASSERT_EQ(list.problems().size(), 1);
    EXPECT_TRUE(list.problems()[0].contains("\"Odd\""));
}
