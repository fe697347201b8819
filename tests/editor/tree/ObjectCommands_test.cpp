/*
 * Exercises ObjectCommands against a real Project, with ScriptedPrompts supplying the yes/no
 * answer and recording each question, warning and error it receives. The fixture loads the Tiny
 * definition and inserts it into the library first, so library index 0 is Tiny and commands.use(0,
 * subgroup) creates a Tiny device. The tests cover deleting, moving, the menu flags for each
 * selection, full address levels, adding types and their icons to the library, Tidy, and the
 * Project's device lookup and clear.
 */
#include "editor/TreeTestSupport.h"

#include "editor/common/EditorMessages.h"
#include "editor/library/IconResampler.h"
#include "editor/tree/ObjectCommands.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A minimal definition: a 12-byte EEPROM image and an IDStartWord, which reappears as the first
// four hex digits of an active device ID.
const QStringList Tiny = {"[General]", "EEPROMSize=12", "IDStartWord=0102"};

class ObjectCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The definition has to be loaded before it is inserted, because insert only lists the
        // type. The use(0, ...) calls in the tests depend on Tiny landing at library index 0.
        ASSERT_TRUE(loadDefinition(project, "Tiny", Tiny));
        project.library().insert("Tiny", -1);
    }

    // A device of type Tiny under `subgroup`, named so a test can follow it.
    int addDevice(NodeId subgroup, const QString& name) {
        // use returns the device index, not the tree node, so the node is looked up through
        // project.device(d) before it is renamed.
        const int d = commands.use(0, subgroup);
        project.tree().setText(project.device(d).TreeNode, name);
        return d;
    }
    // Names come out in device-index order, not tree order, so the list shows both which devices
    // survived and how the device list was renumbered.
    QStringList deviceNames() const {
        QStringList names;
        for (int d = 0; d < project.deviceCount(); ++d)
            names << project.tree().text(project.device(d).TreeNode);
        return names;
    }

    Project project;
    ScriptedPrompts prompts;
    // Members are built in declaration order, so project and prompts exist before commands takes
    // references to them.
    ObjectCommands commands{project, prompts};
};

// The layout builds device indexes before=0, a1..a3=1..3, b1..b3=4..6 and after=7, so deleting the
// group must shift "after" from 7 down to 1.
TEST_F(ObjectCommandsTest, DeletingAGroupRemovesItsDevicesFromTheListAndEveryCopy) {
    const NodeId keep = commands.newSubgroup(commands.newGroup());
    addDevice(keep, "before");
    const NodeId group = commands.newGroup();
    for (const char* sub : {"a", "b"}) {
        const NodeId subgroup = commands.newSubgroup(group);
        for (int i = 1; i <= 3; ++i)
            addDevice(subgroup, QStringLiteral("%1%2").arg(sub).arg(i));
    }
    addDevice(keep, "after");
    project.addCopy("Second");
    // Only device 7 gets an active ID. After the delete, that value must turn up under index 1.
    project.setActiveDeviceId(7, {9, 9, 9, 9});
    project.clearModified();

    // A refused confirmation makes deleteObject return false, keeps all 8 devices and leaves the
    // project unmodified.
    prompts.answer = false;
    EXPECT_FALSE(commands.deleteObject(group));
    EXPECT_EQ(project.deviceCount(), 8);
    EXPECT_FALSE(project.isModified());

    prompts.answer = true;
    EXPECT_TRUE(commands.deleteObject(group));
    // One question for each call: deleting a group with six devices asks once, not once per
    // device.
    EXPECT_EQ(prompts.asked, QStringList({EditorMessages::ConfirmDelete, EditorMessages::ConfirmDelete}));
    EXPECT_EQ(deviceNames(), QStringList({"before", "after"}));
    EXPECT_FALSE(project.tree().contains(group));
    // Both the active copy and "Second" drop their six entries, leaving 2 each.
    for (const TProjectCopy& copy : project.copies().copies())
        EXPECT_EQ(copy.Devices.size(), 2u);
    // The device after the deleted ones moved down with its copy entries.
    EXPECT_EQ(project.copies().GetActiveDeviceID(1), "010209090909");
    EXPECT_TRUE(project.isModified());
    // Devices hold address entries too. The 4 left are the kept group, its subgroup and the two
    // devices, so the entries of the deleted group, its two subgroups and six devices are all
    // gone.
    EXPECT_EQ(project.tree().ObjectsAddress().size(), 4u);
}

TEST_F(ObjectCommandsTest, DeletingOneDeviceOrAnItemlessSubgroup) {
    const NodeId group = commands.newGroup();
    const NodeId subgroup = commands.newSubgroup(group);
    const int first = addDevice(subgroup, "first");
    addDevice(subgroup, "second");
    EXPECT_TRUE(commands.deleteObject(project.device(first).TreeNode));
    EXPECT_EQ(deviceNames(), QStringList({"second"}));

    // Sub-items cannot be deleted.
    ASSERT_TRUE(loadDefinition(project, "Sub", {"[General]", "EEPROMSize=9", "SubItems=X[G]"}));
    project.library().insert("Sub", -1);
    // The index is looked up rather than assumed, because Sub's position depends on how the
    // library orders Tiny and Sub.
    const int d = commands.use(project.library().indexOf("Sub"), subgroup);
    EXPECT_FALSE(commands.deleteObject(project.tree().child(project.device(d).TreeNode, 0)));

    const NodeId empty = commands.newSubgroup(group);
    EXPECT_TRUE(commands.deleteObject(empty));
    // Only the subgroup holding "second" and the Sub device is left under the group.
    EXPECT_EQ(project.tree().children(group).size(), 1u);
}

TEST_F(ObjectCommandsTest, MovingADeviceKeepsItsIndex) {
    const NodeId subgroup = commands.newSubgroup(commands.newGroup());
    const int a = addDevice(subgroup, "a");
    addDevice(subgroup, "b");
    project.clearModified();
    // moveDown swaps tree rows only. The device index stays put, so deviceNames keeps the order
    // "a", "b".
    EXPECT_TRUE(commands.moveDown(project.device(a).TreeNode));
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(project.tree().row(project.device(a).TreeNode), 1);
    EXPECT_EQ(deviceNames(), QStringList({"a", "b"}));
    // "a" is now the last row, so it cannot move further.
    EXPECT_FALSE(commands.moveDown(project.device(a).TreeNode));
}

TEST_F(ObjectCommandsTest, FlagsFollowTheSelection) {
    // With nothing selected and no library entry, only NewGroup and Tidy are on.
    ObjectCommandFlags none = commands.flags(NoNode, -1);
    EXPECT_TRUE(none.NewGroup);
    EXPECT_FALSE(none.Collapse || none.NewSubgroup || none.Delete || none.Use || none.Duplicate);
    EXPECT_TRUE(none.Tidy);

    const NodeId group = commands.newGroup();
    const NodeId subgroup = commands.newSubgroup(group);
    const NodeId device = project.device(addDevice(subgroup, "d")).TreeNode;
    struct Case {
        NodeId node;
        int library;
        bool newSubgroup, duplicate, del, use;
    };
    // Columns are node, library index, then the expected NewSubgroup, Duplicate, Delete and Use.
    // Use needs both a subgroup or device selected and a library entry (index >= 0), and Duplicate
    // is offered only for a device.
    const Case cases[] = {
        {group, 0, true, false, true, false},
        {subgroup, 0, true, false, true, true},
        {subgroup, -1, true, false, true, false},
        {device, 0, false, true, true, true},
    };
    for (const Case& c : cases) {
        const ObjectCommandFlags f = commands.flags(c.node, c.library);
        EXPECT_EQ(f.NewSubgroup, c.newSubgroup);
        EXPECT_EQ(f.Duplicate, c.duplicate);
        EXPECT_EQ(f.Delete, c.del);
        EXPECT_EQ(f.Use, c.use);
        EXPECT_TRUE(f.Collapse && f.Expand);
    }
    // A group is no place for a device, whatever the shortcut says.
    EXPECT_EQ(commands.use(0, group), -1);
    EXPECT_EQ(commands.duplicate(subgroup), -1);
}

TEST_F(ObjectCommandsTest, AFullLevelWarnsAndStillCreates) {
    // 255 groups take addresses 1..255 with no warning. The 256th finds no free address.
    for (int i = 0; i < 255; ++i)
        commands.newGroup();
    EXPECT_TRUE(prompts.warnings.isEmpty());
    const NodeId group = commands.newGroup();
    // The group is still created, with address 0, and one AddressTableFull warning is raised.
    EXPECT_EQ(project.tree().GetObjectAddress(group), 0);
    EXPECT_EQ(prompts.warnings, QStringList({EditorMessages::AddressTableFull}));

    // A device that finds its subgroup full gets device byte 0.
    const NodeId subgroup = commands.newSubgroup(group);
    // 255 devices take device bytes 1..255, so the 256th gets 0. Its subgroup byte is 1 because
    // this is the first subgroup of its group.
    for (int i = 0; i < 255; ++i)
        commands.use(0, subgroup);
    const int d = commands.use(0, subgroup);
    EXPECT_EQ(project.device(d).EEPROM[ImageHeader::Device], 0);
    EXPECT_EQ(project.device(d).EEPROM[ImageHeader::Subgroup], 1);
    EXPECT_EQ(prompts.warnings.size(), 2);
}

// A small PNG that declares a huge image joins with a blank icon and a word
// why; an icon of 24 x 24 goes through the resampler like any other.
TEST(ObjectCommandsLibrary, IconsAreBoundedAndAlwaysResampled) {
    QTemporaryDir dir;
    // Both types get the same minimal definition, so only their PNG files differ.
    for (const char* type : {"Huge", "Small"}) {
        QFile ini(dir.filePath(QStringLiteral("%1.ini").arg(type)));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nEEPROMSize=16\n");
    }
    // At 1100 x 1100 the image is over the 1024 x 1024 limit named in the warning. Being a solid
    // colour, the file itself stays small.
    QImage huge(1100, 1100, QImage::Format_ARGB32);
    huge.fill(Qt::blue);
    ASSERT_TRUE(huge.save(dir.filePath("Huge.png")));
    QImage small(24, 24, QImage::Format_ARGB32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            small.setPixel(x, y, qRgba(7 * x + 3, 200 - 5 * y, 33, 10 * (x + y) + 5));
    ASSERT_TRUE(small.save(dir.filePath("Small.png")));

    Project project;
    project.store().setDevicesDir(dir.path());
    ScriptedPrompts prompts;
    ObjectCommands commands(project, prompts);
    EXPECT_TRUE(commands.addToLibrary("Huge"));
    EXPECT_EQ(prompts.warnings,
              QStringList{"The icon of device Huge is shown blank: it is larger than 1024 x 1024 pixels."});
    // Alpha 0 at the centre shows that the icon stored is blank rather than the blue image.
    EXPECT_EQ(project.images().image(project.library().imageOf("Huge")).pixelColor(12, 12).alpha(), 0);

    EXPECT_TRUE(commands.addToLibrary("Small"));
    const QImage shown = project.images().image(project.library().imageOf("Small"));
    const QImage resampled = resampleIcon(small, 24, 24);
    // Even an icon already 24 x 24 is stored as resampleIcon's output converted to ARGB32.
    EXPECT_TRUE(shown == resampled.convertToFormat(QImage::Format_ARGB32));
    // If resampling left this image unchanged, the equality above could not tell the two paths
    // apart.
    EXPECT_FALSE(resampled == small) << "the icon chosen changes when resampled, so the test shows the path";
}

TEST(ObjectCommandsLibrary, AddLoadsTheTypeWithItsIconOrABlankOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Pump gets a valid PNG, Valve gets garbage bytes, and Bare gets no PNG at all.
    for (const char* type : {"Pump", "Valve", "Bare"}) {
        QFile ini(dir.filePath(QStringLiteral("%1.ini").arg(type)));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nEEPROMSize=16\n");
    }
    QImage red(48, 48, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath("Pump.png")));
    QFile broken(dir.filePath("Valve.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    Project project;
    project.store().setDevicesDir(dir.path());
    ScriptedPrompts prompts;
    ObjectCommands commands(project, prompts);

    // With no Missing.ini the add fails with DeviceLoadingFailed alone, without a reason appended.
    EXPECT_FALSE(commands.addToLibrary("Missing"));
    EXPECT_EQ(prompts.errors, QStringList({EditorMessages::DeviceLoadingFailed}));
    // A definition the store refuses says why.
    QFile huge(dir.filePath("Huge.ini"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Count=5000 is over the 4096-item limit that the store enforces per section.
    huge.write("[General]\nEEPROMSize=16\n[Properties]\nCount=5000\n");
    huge.close();
    EXPECT_FALSE(commands.addToLibrary("Huge"));
    ASSERT_EQ(prompts.errors.size(), 2);
    EXPECT_EQ(prompts.errors[1], EditorMessages::DeviceLoadingFailed +
                                     "\nIts section Properties lists 5000 items; at most 4096 can be used.");
    // Neither failure leaves a library entry or marks the project modified.
    EXPECT_TRUE(project.library().isEmpty());
    EXPECT_FALSE(project.isModified());

    // The image list may already hold images, so the growth is measured from this count.
    const int before = project.images().count();
    // The types are added out of order, but the library lists them sorted by caption: Bare, Pump,
    // Valve.
    for (const char* type : {"Valve", "Pump", "Bare"})
        EXPECT_TRUE(commands.addToLibrary(type));
    ASSERT_EQ(project.library().count(), 3);
    EXPECT_EQ(project.library().entry(0).Caption, "Bare");
    EXPECT_EQ(project.library().entry(1).Caption, "Pump");
    EXPECT_EQ(project.library().entry(2).Caption, "Valve");
    // Each type adds exactly one image, including Bare, which has no PNG.
    EXPECT_EQ(project.images().count(), before + 3);
    const QImage pump = project.images().image(project.library().imageOf("Pump"));
    // The 48 x 48 PNG is scaled down to 24 x 24 and stays red at the centre.
    EXPECT_EQ(pump.size(), QSize(24, 24));
    EXPECT_EQ(pump.pixelColor(12, 12), QColor(Qt::red));
    const QImage valve = project.images().image(project.library().imageOf("Valve"));
    EXPECT_EQ(valve.size(), QSize(24, 24));
    EXPECT_EQ(valve.pixelColor(12, 12).alpha(), 0);
    // Only Valve is warned about: a missing PNG gives a blank icon silently, and an unreadable one
    // says why.
    EXPECT_EQ(prompts.warnings,
              QStringList{"The icon of device Valve is shown blank: it is not a readable PNG image."});
    EXPECT_TRUE(project.isModified());

    // Adding a type that is there already changes nothing.
    project.clearModified();
    // A repeat add still reports success, but adds no library entry or image and does not set the
    // modified flag.
    EXPECT_TRUE(commands.addToLibrary("Pump"));
    EXPECT_EQ(project.library().count(), 3);
    EXPECT_EQ(project.images().count(), before + 3);
    EXPECT_FALSE(project.isModified());
}

TEST(ObjectCommandsLibrary, TidyKeepsTypesInUseWhateverTheirCase) {
    Project project;
    ScriptedPrompts prompts;
    ObjectCommands commands(project, prompts);
    for (const char* type : {"Pump", "Valve"}) {
        ASSERT_TRUE(loadDefinition(project, type, {"[General]", "EEPROMSize=9"}));
        project.library().insert(type, -1);
    }
    // A device built by hand whose type differs from the library caption "Pump" only in letter
    // case.
    auto device = std::make_unique<TDeviceItem>();
    device->DeviceType = "pump";
    device->EEPROM.assign(9, 0);
    project.appendDevice(std::move(device), Bytes(9, 0));

    // Tidy drops Valve and unloads it from the store, but keeps Pump because the case-insensitive
    // match with "pump" counts as a use. It does not mark the project modified.
    commands.Tidy();
    ASSERT_EQ(project.library().count(), 1);
    EXPECT_EQ(project.library().entry(0).Caption, "Pump");
    EXPECT_TRUE(project.store().isLoaded("Pump"));
    EXPECT_FALSE(project.store().isLoaded("Valve"));
    EXPECT_FALSE(project.isModified());

    project.removeDevice(0);
    // Once no device uses Pump, Tidy removes it as well.
    commands.Tidy();
    EXPECT_TRUE(project.library().isEmpty());
}

TEST(ProjectDevices, FindDeviceItemIndexReadsSixHexDigits) {
    Project project;
    // Each address fills the three bytes starting at ImageHeader::Group. Devices 1 and 2 share
    // 0A0B0C.
    for (const Bytes& address : {Bytes{1, 2, 3}, Bytes{10, 11, 12}, Bytes{10, 11, 12}, Bytes{0, 1, 1}}) {
        auto device = std::make_unique<TDeviceItem>();
        device->EEPROM.assign(9, 0);
        std::copy(address.begin(), address.end(), device->EEPROM.begin() + ImageHeader::Group);
        project.appendDevice(std::move(device), Bytes(9, 0));
    }
    // Hex digits match in any case, and a duplicate address returns the lower index. Text that is
    // not exactly six characters gives -1. The "zz" in "zz0101" reads as 0, so it matches the
    // {0,1,1} device at index 3.
    const std::vector<std::pair<QString, int>> cases = {
        {"0A0B0C", 1},   {"0a0b0c", 1}, {"010203", 0},  {"0A0B0", -1},
        {"0A0B0C0", -1}, {"zz0101", 3}, {"020202", -1}, {"", -1},
    };
    for (const auto& [text, index] : cases)
        EXPECT_EQ(project.FindDeviceItemIndex(text), index) << text.toStdString();
}

TEST(ProjectDevices, ClearEmptiesTreeLibraryAndAddressesButKeepsImages) {
    Project project;
    ScriptedPrompts prompts;
    ObjectCommands commands(project, prompts);
    ASSERT_TRUE(loadDefinition(project, "Tiny", Tiny));
    // append returns the new image's index, which becomes Tiny's image in the library.
    project.library().insert("Tiny", project.images().append(QImage()));
    commands.use(0, commands.newSubgroup(commands.newGroup()));
    const int images = project.images().count();

    // clear empties the tree, the address table, the library, the device list and the active copy,
    // but leaves the image list as it was.
    project.clear();
    EXPECT_TRUE(project.tree().isEmpty());
    EXPECT_TRUE(project.tree().ObjectsAddress().empty());
    EXPECT_TRUE(project.library().isEmpty());
    EXPECT_EQ(project.deviceCount(), 0);
    EXPECT_EQ(project.copies().active().Devices.size(), 0u);
    EXPECT_EQ(project.images().count(), images);
    // With the address table emptied, the first new group takes address 1 again.
    EXPECT_EQ(project.tree().GetObjectAddress(commands.newGroup()), 1);
}

} // namespace
