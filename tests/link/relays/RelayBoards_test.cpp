/*
 * Checks the relay-board helpers that need no link: which device types count as boards, which
 * pointer values a job accepts, how the list of boards follows the selected tree node, and how a
 * board's key keeps finding it and its current bus address while the device list changes.
 */
#include "link/RelayTestProject.h"

#include "link/relays/RelayBoards.h"

#include <gtest/gtest.h>

using namespace relaytest;

TEST(RelayBoards, OnlyTheSixModelNamesExactly) {
    for (const char* type : {"RelayKitA", "RelayKitB", "RelayKitC", "RelayKitD", "RelayKitE", "RelayKitF"})
        EXPECT_TRUE(RelayBoards::isRelayBoard(type)) << type;
    // The match is exact and case-sensitive: other capitals, a trailing space, a longer or shorter
    // name and the empty string are all rejected.
    for (const char* type :
         {"relaykita", "RELAYKITA", "RelayKita", "RelayKitG", "RelayKit", "RelayKitA ", "RelayKitAB", ""})
        EXPECT_FALSE(RelayBoards::isRelayBoard(type)) << type;
}

TEST(RelayBoards, PointerValuesAJobAccepts) {
    // P - 2 and P - 1 are cleared and the pointer at FC becomes P - 2: both
    // must lie between the header (0-8) and the pointer itself.
    const std::pair<int, bool> cases[] = {{0, false},    {1, false},    {2, false},   {10, false},
                                          {11, true},    {0x80, true},  {0xF0, true}, {0xFB, true},
                                          {0xFC, false}, {0xFF, false}, {256, false}};
    // Worked example: 11 is the lowest accepted value, because P - 2 = 9 is the first byte past
    // the header, while 10 would clear byte 8; 0xFB is the highest accepted value.
    for (const auto& [value, accepted] : cases)
        EXPECT_EQ(RelayBoards::acceptsPointer(value), accepted) << value;
}

// With onlySelected false every board is listed and the selection is ignored; with it true, only
// the board whose own node or a node below it is selected is listed, and groups, other devices and
// unknown nodes list nothing.
TEST(RelayBoards, ListingFollowsTheSelectedNodeLevel) {
    Project p;
    ObjectTree& tree = p.tree();
    const NodeId group = tree.addNode(NoNode, "Ground floor");
    const NodeId sub = tree.addNode(group, "Kitchen");
    const NodeId otherSub = tree.addNode(group, "Hall");
    const int boardA = addDevice(p, sub, "RelayKitA", "Relays A", 1);
    const int lamp = addDevice(p, sub, "Lamp", "Lamp", 2);
    addDevice(p, sub, "relaykitA", "Near miss", 3);
    const int boardF = addDevice(p, otherSub, "RelayKitF", "Relays F", 4);
    const NodeId channel = tree.addNode(p.device(boardA).TreeNode, "Channel 1");
    const NodeId nested = tree.addNode(channel, "Delay");

    struct Case {
        const char* what;
        bool onlySelected;
        NodeId selected;
        QStringList listed;
    };
    const Case cases[] = {
        {"every board", false, NoNode, {"Relays A", "Relays F"}},
        {"every board, selection ignored", false, sub, {"Relays A", "Relays F"}},
        {"nothing selected", true, NoNode, {}},
        {"a group", true, group, {}},
        {"a subgroup", true, sub, {}},
        {"the board", true, p.device(boardF).TreeNode, {"Relays F"}},
        {"a sub-item of the board", true, channel, {"Relays A"}},
        {"a nested sub-item", true, nested, {"Relays A"}},
        {"a device that is no board", true, p.device(lamp).TreeNode, {}},
        {"a node that is gone", true, NodeId(9999), {}},
    };
    for (const Case& c : cases) {
        QStringList listed;
        for (const RelayBoards::Board& b : RelayBoards::list(p, c.onlySelected, c.selected)) {
            listed << b.nodeText;
            // Each listed key leads back to the device index of the board it names.
            EXPECT_EQ(p.indexOf(b.key), b.nodeText == "Relays A" ? boardA : boardF);
        }
        EXPECT_EQ(listed, c.listed) << c.what;
    }
}

// The key stays bound to its device when earlier devices are removed, the address is read from the
// device's current memory, and nothing is found once the device is gone.
TEST(RelayBoards, AKeyFindsItsBoardWhileTheListChanges) {
    Project p;
    const NodeId sub = p.tree().addNode(p.tree().addNode(NoNode, "G"), "S");
    addDevice(p, sub, "Lamp", "Lamp", 1);
    const int board = addDevice(p, sub, "RelayKitB", "Relays", 7);
    const RelayBoards::Key key = RelayBoards::list(p, false, NoNode).at(0).key;

    p.removeDevice(0); // the board moves up one place
    ASSERT_EQ(p.indexOf(key), board - 1);
    EXPECT_EQ(RelayBoards::currentAddress(p, key), (RelayBoards::BusAddress{1, 1, 7}));
    p.device(board - 1).EEPROM[ImageHeader::Device] = 9;
    EXPECT_EQ(RelayBoards::addressLookup(p)(key), (RelayBoards::BusAddress{1, 1, 9}));

    p.removeDevice(board - 1);
    EXPECT_FALSE(RelayBoards::currentAddress(p, key));
    addDevice(p, sub, "RelayKitB", "Relays again", 7); // a new device never takes the old key
    EXPECT_FALSE(RelayBoards::currentAddress(p, key));
}
