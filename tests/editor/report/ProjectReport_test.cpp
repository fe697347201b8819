/*
 * Checks the text that projectReport builds from a project and the file that saveProjectReport
 * writes from it. The fixture loads one definition, Dimmer2, and its helpers build group, subgroup
 * and device nodes through the same commands the editor uses. Each test shapes a tree and compares
 * report lines. A report starts with the file name, the memo, a blank line and a header of copy
 * names. Then comes one line per group, subgroup, device and input or output sub-item, each deeper
 * level shifted right by one more leading semicolon, with every line ending in CR LF and all text
 * in Windows-1252.
 */
#include "editor/TreeTestSupport.h"
#include "support/FakeFilePrompts.h"
#include "support/SystemWords.h"

#include "editor/project/DeviceFactory.h"
#include "editor/projectfile/ProjectFileCommands.h"
#include "editor/report/ProjectReport.h"
#include "editor/settings/AppSettings.h"
#include "editor/tree/ObjectCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sub-items of every tag: an output with a nested input, an untagged group
// entry, an input, a push-button entry with its button, a command entry.
const QStringList Dimmer2 = {
    "[General]",        "EEPROMSize=64",
    "IDStartWord=D200", "SubItems=Relay[O], Extra[I],Main[G],Switch[I],Keys[B],Mode[C]",
    "[Events]",         "Count=1",
    "Evnt0CAdr=9",      "Evnt0Name=Pressed",
    "Evnt0Rel2=0",      "[PushButtons]",
    "Count=1",          "Btn0DAdr=20",
    "Btn0NameSize=4",   "Btn0Rel2=4",
};

class ProjectReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every device in these tests is created by the name Dimmer2, so the definition must load
        // and sit in the library first; a failed load stops the test before its body runs.
        ASSERT_TRUE(loadDefinition(project, "Dimmer2", Dimmer2));
        project.library().insert("Dimmer2", -1);
    }

    // A group and subgroup with the given addresses and names.
    NodeId subgroup(const QString& group, int groupAddress, const QString& name, int address) {
        // Each call makes a fresh group, so two calls give two groups even with equal names; the
        // two addresses set here become the first two parts of a device's dotted address in the
        // report.
        const NodeId g = commands.newGroup();
        project.tree().setText(g, group);
        project.tree().setObjectAddress(g, groupAddress);
        const NodeId s = commands.newSubgroup(g);
        project.tree().setText(s, name);
        project.tree().setObjectAddress(s, address);
        return s;
    }

    int device(NodeId subgroup, const QString& name) {
        // The tree node is renamed after creation, so the report shows the name given here rather
        // than the definition's.
        const int d = DeviceFactory(project).createDevice("Dimmer2", subgroup);
        project.tree().setText(project.device(d).TreeNode, name);
        return d;
    }

    QByteArray linesFrom(int first) const {
        const QByteArray report = projectReport(project);
        return report.split('\n').mid(first).join('\n');
    }

    Project project;
    ScriptedPrompts prompts;
    // Members are built in declaration order, so commands must come after project and prompts,
    // which it binds to.
    ObjectCommands commands{project, prompts};
};

TEST_F(ProjectReportTest, UntitledNewProjectHasItsMemoAndTheOriginalCopy) {
    FakeFilePrompts filePrompts;
    AppSettings settings;
    ProjectFileCommands files(project, settings, filePrompts);
    ASSERT_TRUE(files.NewProject(false));
    ASSERT_TRUE(project.memo().startsWith("Created on "));
    // An untitled project has no file name, so the first line is empty; with no groups the report
    // ends at the header naming the single copy, Original.
    EXPECT_EQ(projectReport(project),
              "\r\n" + project.memo().toLatin1() + "\r\n" + "\r\n" + ";;;;;;Original;\r\n");
}

TEST_F(ProjectReportTest, DeviceLineHasTypeAddressAndTheIdOfEveryCopy) {
    project.setFileName("/home/me/House.ovp");
    project.setMemo("One");
    const NodeId hall = subgroup("House", 1, "Hall", 2);
    const int lamp = device(hall, "Lamp");
    project.SetEEPROMByte(lamp, ImageHeader::Device, 3, 5);
    project.setActiveDeviceId(lamp, {0x12, 0xAB, 0x00, 0x0F});
    project.addCopy("Flat2");
    project.activateCopy(1);
    project.setActiveDeviceId(lamp, {0xFE, 0xDC, 0xBA, 0x98});

    // The address 1.2.3 comes from the group, the subgroup and the device byte set to 3; each
    // copy's ID is IDStartWord D200 followed by that copy's four ID bytes in hex, 12 AB 00 0F for
    // Original and FE DC BA 98 for Flat2.
    const QByteArray expected = "/home/me/House.ovp\r\n"
                                "One\r\n"
                                "\r\n"
                                ";;;;;;Original;Flat2;\r\n"
                                "House;\r\n"
                                ";Hall;\r\n"
                                ";;Lamp;;Dimmer2;1.2.3;D20012AB000F;D200FEDCBA98;\r\n"
                                ";;;<Relay>;\r\n"
                                ";;;<Switch>;\r\n";
    EXPECT_EQ(projectReport(project), expected);
}

TEST_F(ProjectReportTest, OnlyInputAndOutputSubItemsOfTheDeviceLevelHaveLines) {
    const int d = device(subgroup("G", 1, "S", 1), "Dev");
    const ObjectTree& tree = project.tree();
    QStringList seen;
    for (const NodeId sub : tree.children(project.device(d).TreeNode))
        seen << QString("%1=%2").arg(tree.text(sub)).arg(tree.stateIndex(sub));
    // The definition gives every kind of sub-item; nested ones hang lower.
    ASSERT_EQ(seen, QStringList({"<Relay>=2", "Main=0", "<Switch>=1", "Keys=0", "Mode=0"}));
    EXPECT_EQ(linesFrom(7), ";;;<Relay>;\r\n;;;<Switch>;\r\n");
}

TEST_F(ProjectReportTest, MemoLinesAndNamesWithSeparatorsStayAsTheyAre) {
    project.setMemo("First\r\nSecond\r\nThird");
    const int d = device(subgroup("Ground; floor", 1, "Hall", 1), "Lamp;1");
    project.renameCopy(0, "Or;ig");
    const QList<QByteArray> lines = projectReport(project).split('\n');
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines.mid(1, 4), QList<QByteArray>({"First\r", "Second\r", "Third\r", "\r"}));
    EXPECT_EQ(lines[5], ";;;;;;Or;ig;\r");
    EXPECT_EQ(lines[6], "Ground; floor;\r");
    // The device byte is whatever the factory put there, so the expected address reads it back.
    EXPECT_TRUE(lines[8].startsWith(";;Lamp;1;;Dimmer2;1.1." +
                                    QByteArray::number(project.device(d).EEPROM[ImageHeader::Device]) + ";"));
}

// Line breaks inside a one-line field become a blank; the memo's own breaks
// in any form end report lines with CR LF.
TEST_F(ProjectReportTest, LineBreaksInNamesBecomeBlanks) {
    project.setFileName("/tmp/odd\nname.ovp");
    project.setMemo("a\nb\rc\r\n");
    const NodeId s = subgroup("Up\r\nstairs", 1, "Hall\r", 1);
    project.renameCopy(0, "Copy\none");
    device(s, "Lamp\n\nTwo");
    const QByteArray report = projectReport(project);
    // A CR LF pair becomes one blank and each lone CR or LF becomes one, so "Up\r\nstairs" gets
    // one blank and "Lamp\n\nTwo" gets two, while each memo break of any form ends a line.
    EXPECT_TRUE(report.startsWith("/tmp/odd name.ovp\r\n"
                                  "a\r\nb\r\nc\r\n\r\n"
                                  "\r\n"
                                  ";;;;;;Copy one;\r\n"
                                  "Up stairs;\r\n"
                                  ";Hall ;\r\n"
                                  ";;Lamp  Two;;Dimmer2;"))
        << report.constData();
    // Every line break of the file is a CR LF.
    EXPECT_EQ(report.count("\r\n"), report.count('\n'));
    // Equal counts of CR LF, LF and CR mean that no lone CR or LF is left anywhere.
    EXPECT_EQ(report.count("\r\n"), report.count('\r'));
}

TEST_F(ProjectReportTest, DeviceNodeWithoutDeviceIsSkippedWithWhatHangsBelowIt) {
    const NodeId s = subgroup("G", 1, "S", 1);
    const NodeId orphan = project.tree().addNode(s, "Gone", 2);
    project.tree().addNode(orphan, "<In>", 3, NodeState::Input);
    device(s, "Kept");
    EXPECT_TRUE(linesFrom(6).startsWith(";;Kept;;Dimmer2;")) << linesFrom(6).constData();
    EXPECT_FALSE(projectReport(project).contains("Gone"));
    EXPECT_FALSE(projectReport(project).contains("<In>"));
}

TEST_F(ProjectReportTest, TextIsWindows1252) {
    project.setMemo(QString::fromUtf8("\u00e9t\u00e9 \u20ac5 \u4e2d"));
    // é maps to 0xE9 and € to 0x80 in Windows-1252; the CJK character has no code there and
    // becomes '?'.
    EXPECT_EQ(linesFrom(1).left(10), QByteArray("\xe9t\xe9 \x80"
                                                "5 ?\r\n"));
}

// A long report goes out in parts: every line must come out whole, each
// character encoded as in a short one.
TEST_F(ProjectReportTest, ALongReportComesOutWholeInWindows1252) {
    QString memo;
    QByteArray expected;
    for (int i = 0; i < 6000; ++i) {
        memo += QString::fromUtf8("line %1 \u4e2d \u00e9\r\n").arg(i);
        expected += "line " + QByteArray::number(i) + " ? \xe9\r\n";
    }
    project.setMemo(memo);
    const QByteArray report = projectReport(project);
    // 6000 lines make the report larger than 64 KiB; the memo part begins after the first LF,
    // which ends the file-name line.
    ASSERT_GT(report.size(), 64 * 1024);
    EXPECT_EQ(report.mid(report.indexOf('\n') + 1, expected.size()), expected);

    QTemporaryDir dir;
    const QString file = dir.filePath("report.csv");
    // An empty message means success, and the bytes read back must equal the in-memory report.
    ASSERT_EQ(saveProjectReport(project, file), QString());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), report);
}

TEST_F(ProjectReportTest, SavingWritesTheFileAndChangesNothingInTheProject) {
    device(subgroup("G", 1, "S", 1), "Lamp");
    // Clearing the flag first makes the last check see only what saving did.
    project.clearModified();
    QTemporaryDir dir;
    const QString file = dir.filePath("report.csv");
    ASSERT_EQ(saveProjectReport(project, file), QString());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), projectReport(project));
    EXPECT_FALSE(project.isModified());
}

TEST_F(ProjectReportTest, FailedSaveGivesTheSystemMessageAndWritesNothing) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing/report.csv");
    // The folder named missing does not exist, so the write fails with ENOENT; the message quotes
    // the path and adds the system's words for that error.
    EXPECT_EQ(saveProjectReport(project, missing),
              "Cannot write file \"" + missing + "\". " + systemWords(ENOENT));
    EXPECT_FALSE(QFile::exists(missing));
    // A folder of the chosen name stays a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.csv"));
    // Writing onto a folder fails with EISDIR, and only the end of the message is checked.
    EXPECT_TRUE(saveProjectReport(project, dir.filePath("taken.csv")).endsWith(systemWords(EISDIR)));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.csv")).isDir());
}

} // namespace
