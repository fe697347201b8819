/*
 * Checks how a protocols string is matched and how the programmer choices and the device selection
 * are built from a project. Each case adds one definition and one device per entry through the
 * progtest helpers, then reads the result of ProgrammerChoices::build, which is given a callback
 * naming device d, or of selectionFor with a tree node.
 */
#include "link/ProgTestProject.h"

#include "link/frames/DeviceProtocols.h"
#include "link/programming/ProgrammerChoices.h"

#include <gtest/gtest.h>

// The cases fix the matching: "xtvnt1" matches tvnt1 while "tvnt10" and "Tvnt1" do not, an empty
// list matches nothing, and "file(*" matches an entry starting with "file(".
TEST(DeviceProtocols, HasProtocolMatchesWholeEntriesOrPrefixes) {
    struct Case {
        const char* protocols;
        const char* p;
        bool has;
    };
    const Case cases[] = {
        {"tvnt1", "tvnt1", true},        {"tvnw1,tvnt1", "tvnt1", true},  {"xtvnt1", "tvnt1", true},
        {"tvnt10", "tvnt1", false},      {"Tvnt1", "tvnt1", false},       {"", "tvnt1", false},
        {"a,file(x;y)", "file(*", true}, {"a,fil(x;y)", "file(*", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceProtocols::HasProtocol(c.protocols, c.p), c.has) << c.protocols << " / " << c.p;
}

// Every device listing tvnt1 adds a "name - tvnt1" line after the three fixed ones. The default
// moves to the line of a device whose CanSetAddress is yes in either letter case, index 4 for D2
// and 3 for D0, and stays 0 when no device has it.
TEST(ProgrammerChoices, DeviceProgrammersAndTheDefault) {
    struct Case {
        std::vector<QString> generals; // one device per entry
        QStringList texts;
        int defaultIndex;
    };
    const QStringList fixed{"External Programmer - tvnt1", "Manual Programming - file transfer",
                            "Bootlyn - file transfer"};
    const Case cases[] = {
        {{"Protocols=tvnw1"}, fixed, 0},
        {{"Protocols=tvnw1", "Protocols=tvnt1", "Protocols=tvnt1\nCanSetAddress=yes"},
         fixed + QStringList{"D1 - tvnt1", "D2 - tvnt1"},
         4},
        {{"Protocols=tvnt1\nCanSetAddress=Yes", "Protocols=tvnt1,tvnw1"},
         fixed + QStringList{"D0 - tvnt1", "D1 - tvnt1"},
         3},
    };
    for (const Case& c : cases) {
        Project p;
        for (size_t d = 0; d < c.generals.size(); ++d) {
            const QString type = QStringLiteral("T%1").arg(d);
            progtest::addDefinition(p, type, 12, c.generals[d]);
            progtest::addDevice(p, type, 12, {1, 1, quint8(d + 1)});
        }
        const auto choices = ProgrammerChoices::build(p, [](int d) { return QStringLiteral("D%1").arg(d); });
        EXPECT_EQ(choices.texts, c.texts);
        EXPECT_EQ(choices.defaultIndex, c.defaultIndex);
        // Programmer holds one entry per text; only slots 0 and 2 are checked against their fixed
        // kinds.
        ASSERT_EQ(choices.Programmer.size(), size_t(c.texts.size()));
        EXPECT_EQ(choices.Programmer[0], ProgrammerChoices::External);
        EXPECT_EQ(choices.Programmer[2], ProgrammerChoices::Bootlyn);
    }
}

// A node selects every device whose tree node lies at or below it, so a group takes its
// sub-groups' devices. A node inside a device's own subtree, however deep, selects that device
// alone, and NoNode gives nullopt.
TEST(ProgrammerChoices, SelectionCoversTheDevicesBelowTheSelectedNode) {
    Project p;
    progtest::addDefinition(p, "T", 12, "Protocols=tvnw1");
    ObjectTree& tree = p.tree();
    const NodeId group = tree.addNode(NoNode, "G");
    const NodeId sub1 = tree.addNode(group, "S1");
    const NodeId sub2 = tree.addNode(group, "S2");
    const NodeId other = tree.addNode(NoNode, "G2");
    const NodeId otherSub = tree.addNode(other, "S3");
    std::vector<NodeId> deviceNodes;
    // Four devices share one definition: two under S1, one under S2, and one under the other
    // group, which no selection below G may reach.
    for (const NodeId parent : {sub1, sub1, sub2, otherSub}) {
        const int d = progtest::addDevice(p, "T", 12, {1, 1, 1});
        p.device(d).TreeNode = tree.addNode(parent, "D");
        deviceNodes.push_back(p.device(d).TreeNode);
    }
    const NodeId subItem = tree.addNode(deviceNodes[1], "Channel");
    const NodeId nested = tree.addNode(subItem, "Deeper");

    using V = std::vector<bool>;
    EXPECT_EQ(ProgrammerChoices::selectionFor(p, group), (V{true, true, true, false}));
    EXPECT_EQ(ProgrammerChoices::selectionFor(p, sub1), (V{true, true, false, false}));
    EXPECT_EQ(ProgrammerChoices::selectionFor(p, deviceNodes[2]), (V{false, false, true, false}));
    EXPECT_EQ(ProgrammerChoices::selectionFor(p, nested), (V{false, true, false, false}));
    EXPECT_FALSE(ProgrammerChoices::selectionFor(p, NoNode).has_value());
}
