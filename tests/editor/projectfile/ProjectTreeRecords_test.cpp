/*
 * These tests check that rebuildTree turns a flat list of ProjectTreeRecord entries into the
 * project's object tree, and that collectTreeRecords reads the tree back into the same list. Each
 * record, in brace order, holds a level, a text, an icon code, a device index (-1 for none) and an
 * object address. OpenedProject sets up a project in the state the project reader leaves it: the
 * devices exist but have no tree node yet. Each test then rebuilds the tree from its records
 * through a DeviceFactory. The tests cover how icons are chosen, how sub-items and push buttons
 * get their stored names, and which record lists make the rebuild fail.
 */
#include "editor/projectfile/ProjectTreeRecords.h"

#include "editor/TreeTestSupport.h"
#include "editor/project/DeviceFactory.h"
#include "editor/projectfile/ProjectFileIo.h"

#include <gtest/gtest.h>

namespace {

// The icon code that means "no user icon": a node whose record has it gets the built-in image for
// its level.
constexpr quint16 NoIcon = ProjectTreeRecord::NoIcon;

// A project with one loaded type of two sub-items, the second with a push
// button, and `devices` devices of it that have no node yet, as the reader
// leaves them.
struct OpenedProject {
    // The "Pad" type has a 64-byte image, the sub-items Main and Keys, and one push button. Every
    // device gets an all-zero image, and the "Original" copy gets one entry per device, to match
    // the device list.
    explicit OpenedProject(int devices) {
        EXPECT_TRUE(loadDefinition(project, "Pad",
                                   {"[General]", "EEPROMSize=64", "SubItems=Main[G],Keys[I]", "[PushButtons]",
                                    "Count=1", "Btn0DAdr=20", "Btn0NameSize=8", "Btn0Rel2=1"}));
        ProjectFileData data;
        for (int d = 0; d < devices; ++d)
            data.Devices.push_back({"Pad", Bytes(64, 0), {}});
        data.Copies.push_back(
            {"Original", std::vector<TCopyDevice>(std::size_t(devices), {{}, Bytes(64, 0)})});
        applyProjectFile(project, data);
    }
    // A new DeviceFactory is made on each call, bound to this project and its scripted prompts.
    // The result is whether rebuildTree accepted every record.
    bool rebuild(const std::vector<ProjectTreeRecord>& records) {
        DeviceFactory factory(project, &prompts);
        return rebuildTree(project, {records.begin(), records.end()}, factory);
    }
    Project project;
    ScriptedPrompts prompts;
};

} // namespace

// At level 0 the built-in image is Group and at level 1 it is Subgroup. Code 999 is no known icon,
// so it falls back to Group like NoIcon does.
TEST(ProjectTreeRecords, IconCodesGiveUserIconsOrTheBuiltInImage) {
    OpenedProject p(0);
    const int star = p.project.images().IconCodeToImageIndex(180);
    ASSERT_GE(star, 0);
    struct Case {
        int level;
        quint16 code;
        int image;
    };
    const Case cases[] = {{0, 180, star},
                          {0, NoIcon, TreeImage::Group},
                          {0, 999, TreeImage::Group},
                          {1, NoIcon, TreeImage::Subgroup},
                          {1, 180, star}};
    std::vector<ProjectTreeRecord> records;
    for (const Case& c : cases)
        records.push_back({c.level, "N", c.code, -1, 7});
    ASSERT_TRUE(p.rebuild(records));
    // Pre-order visits the three roots first and then the two level-1 records under the last root,
    // so nodes[i] lines up with cases[i].
    const std::vector<NodeId> nodes = p.project.tree().preOrder();
    ASSERT_EQ(nodes.size(), std::size(cases));
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(p.project.tree().image(nodes[i]), cases[i].image) << i;
        EXPECT_EQ(p.project.tree().GetObjectAddress(nodes[i]), 7) << i;
    }
    // A built-in image is stored as no icon, a user icon by its code.
    const std::vector<ProjectTreeRecord> back = collectTreeRecords(p.project);
    ASSERT_EQ(back.size(), std::size(cases));
    EXPECT_EQ(back[0].IconCode, 180);
    EXPECT_EQ(back[2].IconCode, NoIcon);
}

// The level-2 record names device 0. Its two level-3 records rename the type's sub-items Main and
// Keys, and the level-4 record under Keys names that sub-item's push button and gives it icon 180.
TEST(ProjectTreeRecords, SubItemsAndPushButtonsGetTheirStoredNames) {
    OpenedProject p(1);
    const std::vector<ProjectTreeRecord> records = {
        {0, "G", NoIcon, -1, 1},      {1, "S", NoIcon, -1, 1},         {2, "Pad 1", NoIcon, 0, 3},
        {3, "Lights", NoIcon, -1, 0}, {3, "Wall keys", NoIcon, -1, 0}, {4, "Door", 180, -1, 0}};
    ASSERT_TRUE(p.rebuild(records));
    const ObjectTree& tree = p.project.tree();
    const NodeId device = p.project.device(0).TreeNode;
    EXPECT_EQ(tree.text(device), "Pad 1");
    ASSERT_EQ(tree.children(device).size(), 2u);
    const NodeId keys = tree.children(device)[1];
    EXPECT_EQ(tree.text(tree.children(device)[0]), "Lights");
    EXPECT_EQ(tree.text(keys), "Wall keys");
    // Keys can have children of other kinds too, so the button is picked out as the child whose
    // kind is SubItem.
    NodeId button = NoNode;
    for (const NodeId child : tree.children(keys))
        if (tree.NodeKind(child) == NodeKind::SubItem)
            button = child;
    ASSERT_NE(button, NoNode);
    EXPECT_EQ(tree.text(button), "Door");
    EXPECT_EQ(tree.image(button), p.project.images().IconCodeToImageIndex(180));
    // Reading the tree back gives exactly the records it was built from, including the button's
    // icon code.
    EXPECT_EQ(collectTreeRecords(p.project), records);
}

// Each tail follows the G/S head and names something the project cannot match. The cases are a
// third sub-item of a two-sub-item type, a child under Main (which has no push button), device 0
// on two nodes, device 1 when only one device exists, and a second device that no record places.
TEST(ProjectTreeRecords, RecordsWithoutTheirNodeFailTheRebuild) {
    const std::vector<ProjectTreeRecord> head = {{0, "G", NoIcon, -1, 1}, {1, "S", NoIcon, -1, 1}};
    struct Case {
        const char* what;
        int devices;
        std::vector<ProjectTreeRecord> tail;
    };
    const Case cases[] = {
        {"a third sub-item",
         1,
         {{2, "D", NoIcon, 0, 1}, {3, "a", NoIcon, -1, 0}, {3, "b", NoIcon, -1, 0}, {3, "c", NoIcon, -1, 0}}},
        {"a nested entry that is not there",
         1,
         {{2, "D", NoIcon, 0, 1}, {3, "a", NoIcon, -1, 0}, {4, "x", NoIcon, -1, 0}}},
        {"one device on two nodes", 1, {{2, "D", NoIcon, 0, 1}, {2, "E", NoIcon, 0, 2}}},
        {"a device index out of range", 1, {{2, "D", NoIcon, 1, 1}}},
        {"a device without a node", 2, {{2, "D", NoIcon, 0, 1}}},
    };
    for (const Case& c : cases) {
        // Each case gets its own freshly opened project.
        OpenedProject p(c.devices);
        std::vector<ProjectTreeRecord> records = head;
        records.insert(records.end(), c.tail.begin(), c.tail.end());
        EXPECT_FALSE(p.rebuild(records)) << c.what;
    }
}
