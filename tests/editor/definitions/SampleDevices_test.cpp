#include "editor/TreeTestSupport.h"

#include "editor/tree/ObjectCommands.h"

#include <gtest/gtest.h>

namespace {

// The definitions a new user starts with must load and make devices.
TEST(SampleDevices, EverySampleMakesADevice) {
    Project project;
    project.store().setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
    ScriptedPrompts prompts;
    ObjectCommands commands(project, prompts);
    const NodeId subgroup = commands.newSubgroup(commands.newGroup());

    struct Sample {
        const char* type;
        int size;
        int freeStart;
        int subItems;
    };
    for (const Sample& s : {Sample{"Relay4", 256, 76, 6}, Sample{"LedDimmer2", 300, 48, 4}}) {
        ASSERT_TRUE(commands.addToLibrary(s.type)) << s.type;
        const int d = commands.use(project.library().indexOf(s.type), subgroup);
        ASSERT_GE(d, 0);
        const TDeviceItem& device = project.device(d);
        EXPECT_EQ(int(device.EEPROM.size()), s.size);
        EXPECT_EQ(device.EEPROMFreeStart, s.freeStart) << s.type;
        EXPECT_EQ(int(project.tree().children(device.TreeNode).size()), s.subItems) << s.type;
        const QImage icon = project.images().image(project.library().imageOf(s.type));
        EXPECT_GT(icon.pixelColor(32 * 24 / 64, 6).alpha(), 0) << "icon of " << s.type;
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
}

} // namespace
