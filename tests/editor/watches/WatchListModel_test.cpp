/*
 * Tests the watch list pieces. WatchColumns turns a watch's parameter string into columns;
 * WatchLines reads a device's WatchesL, where "-Name" header lines are followed by entry lines;
 * TakeCaption splits command names. WatchListModel is then driven through a fixture project that
 * loads the Sensor definition from a temporary folder, with naming callbacks built on
 * CommandNames. In that fixture, fill(device, watch) picks the watch's header and turns the entry
 * lines that follow it into rows.
 */
#include "editor/TreeTestSupport.h"
#include "support/FakeFilePrompts.h"

#include "editor/names/CommandNames.h"
#include "editor/names/TreeNameSource.h"
#include "editor/project/DeviceFactory.h"
#include "editor/projectfile/ProjectFileCommands.h"
#include "editor/settings/AppSettings.h"
#include "editor/tree/ObjectCommands.h"
#include "editor/tree/TreeImages.h"
#include "editor/watches/WatchListModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A sensor with two watches and a command to watch for.
const QStringList Sensor = {
    "[General]",
    "EEPROMSize=40",
    "SubItems=Relay 1[O],Alarm[G]",
    "[Watches]",
    "Count=2",
    "Wtch0Name=Level",
    "Wtch0LAdr=20",
    "Wtch0Rel2=0",
    "Wtch0Desc=Watches the level.",
    "Wtch0Prms=[Level]<Target>",
    "Wtch1Name=Plain",
    "Wtch1LAdr=21",
    "Wtch1Rel2=1",
    "[Commands]",
    "Count=1",
    "Cmd0Name=Toggle",
    "Cmd0Valu=33",
    "Cmd0Rel2=0",
    "[Broadcast]",
    "Count=1",
    "Msg0Name=Panic",
    "Msg0Valu=12",
    "Msg0Rel2=1",
};

// Each column becomes "caption/width/tag", so one string comparison checks all three fields.
QStringList captions(const std::vector<WatchColumn>& columns) {
    QStringList out;
    for (const WatchColumn& c : columns)
        out << QString("%1/%2/%3").arg(c.caption).arg(c.width).arg(c.tag);
    return out;
}

TEST(WatchColumns, ParametersFollowTheThreeFixedColumns) {
    const QStringList fixed = {"Watch For/100/0", "From/200/0", "To/200/0"};
    struct Case {
        const char* prms;
        QStringList parameters;
    };
    // A "[" opening gives tag 0 and "<" gives tag 1, and either closing bracket ends the caption.
    // In "[A]]" the unopened "]" adds an empty column with tag 0.
    const Case cases[] = {
        {"[Level]<Target>", {"Level/75/0", "Target/75/1"}},
        {"", {}},
        {"[Level", {}},                                   // never closed
        {"<Mixed][Two>tail", {"Mixed/75/1", "Two/75/0"}}, // only the closings count
        {"[A]]", {"A/75/0", "/75/0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captions(WatchColumns::forParameters(c.prms)), fixed + c.parameters) << c.prms;

    // 1000 parameters are capped at MaxParameters after the fixed columns.
    const auto many = WatchColumns::forParameters(QString("[P]").repeated(1000));
    EXPECT_EQ(int(many.size()), WatchColumns::FirstParameter + WatchColumns::MaxParameters);
}

TEST(WatchLines, EntriesAreFourteenHexDigitsAfterOneCharacter) {
    // After the first character come the target 010203, the source 0A0B0C and the code 91, each as
    // hex digit pairs.
    const auto entry = WatchLines::parseEntry("x0102030A0B0C91");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->target, (std::array<quint8, 3>{1, 2, 3}));
    EXPECT_EQ(entry->source, (std::array<quint8, 3>{10, 11, 12}));
    EXPECT_EQ(entry->code, 0x91);
    // The first character may be any character, even a space; the digits may be lowercase, and
    // text after the fourteenth digit is ignored.
    EXPECT_TRUE(WatchLines::parseEntry(" 0a0b0c00000011trailing"));
    // These fail for a leading "-" (which marks a header), only 13 digits, a non-hex G, empty
    // text, and a space among the digits.
    for (const char* bad : {"-0102030A0B0C91", "x0102030A0B0C9", "x0102030A0B0CG1", "", "x 102030A0B0C91"})
        EXPECT_FALSE(WatchLines::parseEntry(bad)) << bad;
}

TEST(WatchLines, HeaderIgnoresCaseAndEntriesEndAtTheNextHeader) {
    const QStringList lines = {"-Level", "a", "b", "-PLAIN", "c"};
    EXPECT_EQ(WatchLines::headerIndex(lines, "level"), 0);
    EXPECT_EQ(WatchLines::headerIndex(lines, "Plain"), 3);
    EXPECT_EQ(WatchLines::headerIndex(lines, "Other"), -1);
    // Entry lines run from the line after the header up to the next header. An index of -1 gives
    // none.
    EXPECT_EQ(WatchLines::entryLines(lines, 0), QStringList({"a", "b"}));
    EXPECT_EQ(WatchLines::entryLines(lines, 3), QStringList({"c"}));
    EXPECT_TRUE(WatchLines::entryLines(lines, -1).isEmpty());
}

TEST(WatchRow, TakeCaptionSplitsAfterTheDevicesName) {
    struct Case {
        const char* name;
        const char* device;
        const char* devicePart;
        const char* command;
    };
    // When the name starts with the device text, the split falls right after it, even if the
    // device text itself contains "::". Otherwise the name splits at its first "::", and a name
    // without "::" gets an empty device part.
    const Case cases[] = {
        {"House::Hall::Lamp::Relay 1::Toggle", "House::Hall::Lamp", "House::Hall::Lamp", "Relay 1::Toggle"},
        {"Lamp::Relay 1::Toggle", "Lamp", "Lamp", "Relay 1::Toggle"},
        {"A::B::Lamp::x::Toggle", "A::B", "A::B", "Lamp::x::Toggle"}, // "::" inside a node text
        {"1.2.3::17", "1.2.3", "1.2.3", "17"},
        {"1.2.3::17", "House::Hall::Lamp", "1.2.3", "17"}, // a command the device does not know
        {"Panic", "All Devices", "", "Panic"},
    };
    for (const Case& c : cases) {
        const WatchNameParts parts = TakeCaption(c.name, c.device);
        EXPECT_EQ(parts.device, c.devicePart) << c.name;
        EXPECT_EQ(parts.command, c.command) << c.name;
    }
}

class WatchListTest : public ::testing::Test {
protected:
    // The definition must be on disk before addToLibrary reads it from the store's devices folder.
    void SetUp() override {
        writeDefinition(dir.filePath("Sensor.ini"));
        project.store().setDevicesDir(dir.path() + '/');
        ASSERT_TRUE(commands.addToLibrary("Sensor"));
        const NodeId group = commands.newGroup();
        project.tree().setText(group, "House");
        hall = commands.newSubgroup(group);
        project.tree().setText(hall, "Hall");
        // The namers build a fresh CommandNames on each call, so rows use the tree texts as they
        // stand at fill time.
        model.setNamers(
            [this](quint8 g, quint8 s, quint8 d, quint8 code) {
                return CommandNames(project, nodes).CommandToText(g, s, d, code, true);
            },
            [this](quint8 g, quint8 s, quint8 d) {
                return CommandNames(project, nodes).AddressToText(g, s, d);
            });
    }

    static void writeDefinition(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The Sensor lines are joined with newlines and written as UTF-8.
        file.write(Sensor.join('\n').toUtf8());
    }

    int newSensor(const QString& name) {
        const int d = commands.use(project.library().indexOf("Sensor"), hall);
        project.tree().setText(project.device(d).TreeNode, name);
        return d;
    }

    // Each row is shown as its first three columns: watch for, from, to.
    QStringList shownRows() const {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << QString("%1 | %2 | %3")
                       .arg(model.index(r, 0).data().toString(), model.index(r, 1).data().toString(),
                            model.index(r, 2).data().toString());
        return out;
    }

    // dir is declared first so the folder exists before SetUp, and project precedes the members
    // that hold references to it.
    QTemporaryDir dir;
    Project project;
    ScriptedPrompts prompts;
    ObjectCommands commands{project, prompts};
    TreeNameSource nodes{project};
    WatchListModel model{project};
    NodeId hall = NoNode;
};

TEST_F(WatchListTest, ColumnsComeFromTheWatchsParameters) {
    const int d = newSensor("Lamp");
    ASSERT_TRUE(model.fill(d, "Level"));
    EXPECT_EQ(model.description(), "Watches the level.");
    QStringList headers;
    for (int c = 0; c < model.columnCount(); ++c)
        headers << model.headerData(c, Qt::Horizontal).toString() + "/" +
                       model.headerData(c, Qt::Horizontal, WatchListModel::TagRole).toString();
    // Level's parameters "[Level]<Target>" add two columns with tags 0 and 1 after the three fixed
    // ones.
    EXPECT_EQ(headers, QStringList({"Watch For/0", "From/0", "To/0", "Level/0", "Target/1"}));

    ASSERT_TRUE(model.fill(d, "Plain"));
    // Plain has no Prms and no Desc, so it has only the fixed columns and an empty description.
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.description(), "");

    // A node text that the definition does not name leaves the list alone.
    EXPECT_FALSE(model.fill(d, "Renamed"));
    // A failed fill keeps the columns from the last successful fill, which was Plain's three.
    EXPECT_FALSE(model.fill(-1, "Level"));
    EXPECT_EQ(model.columnCount(), 3);
}

// New devices and their duplicates carry one header line per watch; a device
// read from a project file carries none. The list has no rows in all cases.
TEST_F(WatchListTest, HeaderLinesOnCreateDuplicateAndOpen) {
    const int created = newSensor("Lamp");
    const int copy = commands.duplicate(project.device(created).TreeNode);
    ASSERT_GE(copy, 0);
    for (const int d : {created, copy}) {
        EXPECT_EQ(project.device(d).WatchesL, QStringList({"-Level", "-Plain"}));
        ASSERT_TRUE(model.fill(d, "Plain"));
        EXPECT_EQ(model.WatchItemSt(), 1);
        EXPECT_EQ(model.rowCount(), 0);
    }

    FakeFilePrompts filePrompts;
    filePrompts.saveFile = dir.filePath("House.ovp");
    AppSettings settings;
    ProjectFileCommands files(project, settings, filePrompts);
    // After the save, reopening the file replaces both devices with ones read back from disk.
    ASSERT_TRUE(files.SaveProject(false));
    ASSERT_TRUE(files.openFile(filePrompts.saveFile)) << filePrompts.errors.join('\n').toStdString();
    ASSERT_EQ(project.deviceCount(), 2);
    for (int d = 0; d < 2; ++d) {
        EXPECT_TRUE(project.device(d).WatchesL.isEmpty());
        ASSERT_TRUE(model.fill(d, "Level"));
        EXPECT_EQ(model.WatchItemSt(), -1);
        EXPECT_EQ(model.rowCount(), 0);
        // The five columns still come from the Level definition, even though no header line exists
        // and WatchItemSt is -1.
        EXPECT_EQ(model.columnCount(), 5);
    }
}

TEST_F(WatchListTest, EntryLinesBecomeRowsNamedFromTheProject) {
    const int lamp = newSensor("Lamp");
    const int fan = newSensor("Fan");
    // EEPROM bytes 6 to 8 written as uppercase hex pairs, the form that entry lines use for
    // addresses.
    const auto address = [&](int d) {
        const Bytes& image = project.device(d).EEPROM;
        return QString("%1%2%3")
            .arg(image[6], 2, 16, QChar('0'))
            .arg(image[7], 2, 16, QChar('0'))
            .arg(image[8], 2, 16, QChar('0'))
            .toUpper();
    };
    const QString l = address(lamp);
    const QString f = address(fan);
    project.device(lamp).WatchesL = {
        "-LEVEL",                  // headers match the node text in any letter case
        "x" + l + f + "21",        // a command to the lamp, from the fan
        "x" + f + l + "A1",        // the lamp's response to the fan
        "x000000" + l + "0C",      // a broadcast from the lamp
        "x" + l + "0A0B0C" + "21", // from an address without a device
        "xnot an entry at all",
        "x" + l + f + "63", // a command the lamp does not know
        "-Plain",
        "x" + l + f + "11",
    };
    ASSERT_TRUE(model.fill(lamp, "Level"));
    EXPECT_EQ(model.WatchItemSt(), 0);
    const QString lampName = "House::Hall::Lamp";
    const QString fanName = "House::Hall::Fan";
    const QString lampNumbers = QString("%1.%2.%3")
                                    .arg(project.device(lamp).EEPROM[6])
                                    .arg(project.device(lamp).EEPROM[7])
                                    .arg(project.device(lamp).EEPROM[8]);
    // Rows list the watched command, then source ("From"), then target ("To"). Code 21 is Toggle
    // (Cmd0Valu=33) on Relay 1 (Rel2=0); A1 differs from 21 only in its top bit and again names
    // Toggle. 0C=12 is the broadcast Panic on Alarm, sent to Any. 0A0B0C has no device and shows
    // as 10.11.12, and the unknown code 63=99 shows as a number with the target in dotted numbers.
    // The bad line and the entry after "-Plain" give no rows.
    EXPECT_EQ(shownRows(),
              QStringList(
                  {"Relay 1::Toggle | " + fanName + " | " + lampName,
                   "Relay 1::Toggle | " + lampName + " | " + fanName, "Alarm::Panic | " + lampName + " | Any",
                   "Relay 1::Toggle | 10.11.12 | " + lampName, "99 | " + fanName + " | " + lampNumbers}));
}

TEST_F(WatchListTest, ClearEmptiesTheList) {
    const int d = newSensor("Lamp");
    // newSensor left WatchesL as "-Level", "-Plain", so this entry falls under Plain.
    project.device(d).WatchesL.append("x00000000000011");
    ASSERT_TRUE(model.fill(d, "Plain"));
    EXPECT_EQ(model.rowCount(), 1);
    // clear drops the rows, returns to the three fixed columns and resets WatchItemSt to -1.
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.WatchItemSt(), -1);
}

} // namespace
