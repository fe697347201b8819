#include "editor/TreeTestSupport.h"

#include "editor/tree/ObjectTree.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

std::vector<int> addresses(const ObjectTree& tree, NodeId parent) {
    std::vector<int> out;
    for (NodeId n : tree.children(parent))
        out.push_back(tree.GetObjectAddress(n));
    return out;
}

std::vector<NodeId> childrenOf(const ObjectTree& tree, NodeId parent) {
    const std::span<const NodeId> kids = tree.children(parent);
    return {kids.begin(), kids.end()};
}

NodeId addObject(ObjectTree& tree, NodeId parent) {
    const NodeId node = tree.addNode(parent, QStringLiteral("x"));
    tree.AssignFreeAddress(node);
    return node;
}

TEST(ObjectTree, NewObjectsTakeLowestFreeAddressAmongTheirSiblings) {
    ObjectTree tree;
    const NodeId g1 = addObject(tree, NoNode);
    const NodeId g2 = addObject(tree, NoNode);
    const NodeId g3 = addObject(tree, NoNode);
    tree.setObjectAddress(g3, 4);
    EXPECT_EQ(addresses(tree, NoNode), (std::vector<int>{1, 2, 4}));
    addObject(tree, NoNode);
    EXPECT_EQ(addresses(tree, NoNode), (std::vector<int>{1, 2, 4, 3}));

    // A deleted object's address is free again, and its entry is gone.
    tree.removeNode(g1);
    EXPECT_EQ(tree.GetObjectAddress(g1), -1);
    EXPECT_EQ(tree.ObjectsAddress().size(), 3u);
    for (std::size_t i = 0; i < tree.ObjectsAddress().size(); ++i) // the later entries moved up
        EXPECT_EQ(tree.GetObjectAddress(tree.ObjectsAddress()[i].Node, true), int(i));
    EXPECT_EQ(tree.AssignFreeAddress(addObject(tree, NoNode)), 1);

    // Subgroups compare only with the subgroups of their own group.
    const NodeId s2 = addObject(tree, g2);
    EXPECT_EQ(tree.GetObjectAddress(s2), 1);
    EXPECT_EQ(tree.GetObjectAddress(addObject(tree, g3)), 1);
    EXPECT_EQ(tree.dottedAddress(addObject(tree, s2)), "2.1.1");
    EXPECT_EQ(tree.dottedAddress(g3), "4");
}

// Entries are found by node whatever order the nodes got them in: an open
// gives them in the order of the nodes, the user in any order.
TEST(ObjectTree, AddressesGivenInAnyOrderAreFoundByNode) {
    ObjectTree tree;
    tree.reserve(0, 3);
    std::vector<NodeId> nodes;
    for (int i = 0; i < 6; ++i)
        nodes.push_back(tree.addNode(NoNode, QStringLiteral("x")));
    for (const int i : {3, 5, 0, 4, 1})
        tree.setObjectAddress(nodes[std::size_t(i)], 10 + i);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tree.GetObjectAddress(nodes[std::size_t(i)]), i == 2 ? -1 : 10 + i) << i;
    EXPECT_EQ(tree.GetObjectAddress(nodes[0], true), 2); // the table keeps the order they came in
    tree.setObjectAddress(nodes[5], 7);
    EXPECT_EQ(tree.GetObjectAddress(nodes[5]), 7);
    EXPECT_EQ(tree.ObjectsAddress().size(), 5u);
    tree.removeNode(nodes[3]);
    EXPECT_EQ(tree.GetObjectAddress(nodes[5], true), 0);
    EXPECT_EQ(tree.GetObjectAddress(nodes[4]), 14);
}

TEST(ObjectTree, UserSetDuplicatesAreSkippedAndAFullLevelGivesZero) {
    ObjectTree tree;
    const NodeId group = addObject(tree, NoNode);
    const NodeId a = addObject(tree, group);
    const NodeId b = addObject(tree, group);
    tree.setObjectAddress(b, 1); // duplicate set through the address edit
    EXPECT_EQ(tree.GetObjectAddress(a), 1);
    EXPECT_EQ(tree.AssignFreeAddress(addObject(tree, group)), 2);
    EXPECT_FALSE(tree.setObjectAddress(b, 256));
    EXPECT_EQ(tree.GetObjectAddress(b), 1);

    for (int i = 0; i < 253; ++i)
        addObject(tree, group);
    EXPECT_EQ(addresses(tree, group).back(), 255);
    const NodeId extra = tree.addNode(group, QStringLiteral("extra"));
    EXPECT_EQ(tree.AssignFreeAddress(extra), 0);
    const int at = tree.GetObjectAddress(extra, true);
    ASSERT_GE(at, 0);
    EXPECT_EQ(tree.ObjectsAddress()[at].text(), QStringLiteral("00"));
}

// A node keeps its image and item index in a few bits and the rare larger
// ones beside it: every value must come back as it was set, through
// changes both ways and after a sibling holding large ones is removed.
TEST(ObjectTree, ImagesAndItemIndexesOfAnySizeComeBack) {
    struct Case {
        int image;
        int item;
        int itemBack;
    };
    // The ends of int stand beside the node too: nothing adds 1 to them.
    constexpr int Top = std::numeric_limits<int>::max(), Bottom = std::numeric_limits<int>::min();
    const Case cases[] = {
        {-1, -1, -1},      {0, 0, 0},    {8190, 4094, 4094}, {8191, 4095, 4095},   {100000, 8388607, 8388607},
        {-7, 8388608, -1}, {12, -2, -1}, {Top, Top, -1},     {Bottom, Bottom, -1},
    };
    ObjectTree tree;
    const NodeId group = tree.addNode(NoNode, QStringLiteral("g"));
    for (const Case& c : cases) {
        const NodeId node =
            tree.addNode(group, QStringLiteral("n"), c.image, NodeState::Nested + NodeState::Output);
        tree.setItemIndex(node, c.item);
        EXPECT_EQ(tree.image(node), c.image) << c.image;
        EXPECT_EQ(tree.itemIndex(node), c.itemBack) << c.item;
        EXPECT_EQ(tree.stateIndex(node), NodeState::Nested + NodeState::Output);
        const NodeId large = tree.addNode(group, QStringLiteral("l"), 50000);
        tree.setItemIndex(large, 70000);
        // Small again, then large again.
        tree.setImage(node, 3);
        tree.setItemIndex(node, 5);
        EXPECT_EQ(tree.image(node), 3);
        EXPECT_EQ(tree.itemIndex(node), 5);
        tree.setImage(node, c.image);
        tree.setItemIndex(node, c.item);
        tree.removeNode(large);
        EXPECT_EQ(tree.image(node), c.image) << c.image;
        EXPECT_EQ(tree.itemIndex(node), c.itemBack) << c.item;
    }
}

TEST(ObjectTree, MovesSwapSiblingsAndStopAtTheEnds) {
    ObjectTree tree;
    const NodeId group = tree.addNode(NoNode, QStringLiteral("g"));
    const NodeId a = tree.addNode(group, QStringLiteral("a"));
    const NodeId b = tree.addNode(group, QStringLiteral("b"));
    const NodeId c = tree.addNode(group, QStringLiteral("c"));
    const NodeId child = tree.addNode(b, QStringLiteral("device"));

    EXPECT_FALSE(tree.canMoveUp(a));
    EXPECT_FALSE(tree.canMoveDown(c));
    EXPECT_TRUE(tree.moveDown(b)); // second-to-last becomes last
    EXPECT_EQ(childrenOf(tree, group), (std::vector<NodeId>{a, c, b}));
    EXPECT_TRUE(tree.moveUp(c)); // second becomes first
    EXPECT_EQ(childrenOf(tree, group), (std::vector<NodeId>{c, a, b}));
    EXPECT_EQ(childrenOf(tree, b), (std::vector<NodeId>{child}));
    EXPECT_FALSE(tree.moveUp(c));
    EXPECT_FALSE(tree.moveDown(b));

    // Sub-items (level 3 and deeper) keep their order.
    const NodeId s1 = tree.addNode(child, QStringLiteral("s1"));
    tree.addNode(child, QStringLiteral("s2"));
    EXPECT_FALSE(tree.canMoveDown(s1));
}

// Each round adds a node with three children and removes it, which leaves
// its list behind: the child lists are packed many times over. The roots, a
// long list and a list reserved before the packs and still empty keep their
// children, and the empty one still takes the children it was made for.
TEST(ObjectTree, PackedChildListsStayWithTheirNodes) {
    ObjectTree tree;
    tree.reserveChildren(NoNode, 2);
    const NodeId group = tree.addNode(NoNode, QStringLiteral("g"));
    std::vector<NodeId> kept;
    for (int round = 0; round < 2000; ++round) {
        const NodeId passing = tree.addNode(group, QStringLiteral("p"));
        for (int i = 0; i < 3; ++i)
            tree.addNode(passing, QStringLiteral("c"));
        tree.removeNode(passing);
        if (round % 100 == 0)
            kept.push_back(tree.addNode(group, QStringLiteral("k")));
    }
    const NodeId waiting = tree.addNode(NoNode, QStringLiteral("w"));
    tree.reserveChildren(waiting, 2);
    for (int round = 0; round < 2000; ++round) {
        const NodeId passing = tree.addNode(group, QStringLiteral("p"));
        tree.addNode(passing, QStringLiteral("c"));
        tree.removeNode(passing);
    }
    EXPECT_EQ(childrenOf(tree, NoNode), (std::vector<NodeId>{group, waiting}));
    EXPECT_EQ(childrenOf(tree, group), kept);
    EXPECT_TRUE(tree.children(waiting).empty());
    const NodeId first = tree.addNode(waiting, QStringLiteral("a"));
    const NodeId second = tree.addNode(waiting, QStringLiteral("b"));
    EXPECT_EQ(childrenOf(tree, waiting), (std::vector<NodeId>{first, second}));
    EXPECT_EQ(tree.count(), int(kept.size()) + 4);
}

TEST(ObjectTree, NodeKindCountsNestedItemsOneLevelHigher) {
    ObjectTree tree;
    const NodeId device = tree.addNode(tree.addNode(tree.addNode(NoNode, "g"), "s"), "d");
    const NodeId subItem = tree.addNode(device, "<Relay>", 4, NodeState::Output);
    const NodeId button = tree.addNode(subItem, "<Buttons0>", 12, NodeState::PushButton);
    const NodeId nested = tree.addNode(subItem, "<A>", 3, NodeState::Input + NodeState::Nested);
    const NodeId event = tree.addNode(nested, "Pressed", 6);
    const NodeId command = tree.addNode(subItem, "Set", 7);
    const NodeId group = tree.addNode(command, "Values", 9);
    const NodeId item = tree.addNode(group, "On", 8);

    const std::vector<std::pair<NodeId, int>> cases = {
        {tree.ancestorAtLevel(device, 0), NodeKind::Group},
        {tree.ancestorAtLevel(device, 1), NodeKind::Subgroup},
        {device, NodeKind::Device},
        {subItem, NodeKind::SubItem},
        {button, NodeKind::SubItem},
        {nested, NodeKind::SubItem},
        {event, NodeKind::Item},
        {command, NodeKind::Item},
        {group, NodeKind::ListGroup},
        {item, NodeKind::ListItem},
    };
    for (const auto& [node, kind] : cases)
        EXPECT_EQ(tree.NodeKind(node), kind) << tree.text(node).toStdString();

    const std::vector<std::pair<NodeId, int>> defaults = {
        {tree.ancestorAtLevel(device, 0), 0},
        {tree.ancestorAtLevel(device, 1), 1},
        {device, -1},
        {subItem, 4},
        {button, 12},
        {nested, 3},
        {event, -1},
    };
    for (const auto& [node, image] : defaults)
        EXPECT_EQ(tree.defaultImage(node), image) << tree.text(node).toStdString();
}

} // namespace
