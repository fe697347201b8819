#include "editor/projectfile/ProjectFileCommands.h"

#include "editor/common/EditorMessages.h"
#include "editor/definitions/DefinitionText.h"
#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileData.h"
#include "editor/settings/AppSettings.h"
#include "editor/tree/ObjectCommands.h"
#include "support/FakeFilePrompts.h"
#include "support/FileBytes.h"
#include "support/GeneratedProject.h"
#include "support/MarkedProject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <span>

#include <gtest/gtest.h>

namespace {

// LedDimmer2 is left out: its two events share a name, so the list typed
// for the first one is compiled for both and reads back under both.
const QStringList SampleTypes = {"Relay8", "Keypad6",  "Dimmer2", "Sensor4",
                                 "Relay4", "LogicBig", "LinkBox", "Bootable"};

QString hex(std::span<const quint8> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toHex();
}

// Everything a user could see of a project, one line per fact, so that two
// projects compare with a readable difference.
QStringList describe(const Project& p) {
    QStringList lines;
    for (const LibraryEntry& e : p.library().entries())
        lines << "library " + e.Caption;
    for (int d = 0; d < p.deviceCount(); ++d) {
        const TDeviceItem& item = p.device(d);
        lines << QStringLiteral("device %1 %2 node %3 free %4 buffer %5")
                     .arg(d)
                     .arg(item.DeviceType)
                     .arg(p.tree().text(item.TreeNode))
                     .arg(item.EEPROMFreeStart)
                     .arg(item.tvnwBufferSize);
        lines << "  image " + hex(item.EEPROM) << "  same-as " + hex(item.EventSameAs);
        // Watch lines are not stored: an opened device has none.
        lines << "  events " + item.EventsC.join('|');
        QStringList zero;
        for (const quint16 a : item.BytesToZeroBeforeProg)
            zero << QString::number(a);
        lines << "  zero " + zero.join(',');
    }
    const ObjectTree& tree = p.tree();
    for (const NodeId node : tree.preOrder()) {
        const int device = p.indexOfDeviceNode(node);
        // Library icons are numbered in the order the types were loaded.
        const QString image =
            device >= 0 && tree.image(node) == p.library().imageOf(p.device(device).DeviceType)
                ? QStringLiteral("library")
                : QString::number(tree.image(node));
        lines << QStringLiteral("%1 %2 image %3 state %4 address %5 device %6")
                     .arg(QString(tree.level(node), '.'), tree.text(node), image)
                     .arg(tree.stateIndex(node))
                     .arg(tree.GetObjectAddress(node))
                     .arg(device);
    }
    for (const TProjectCopy& copy : p.copies().copies()) {
        lines << "copy " + copy.Name;
        for (const TCopyDevice& d : copy.Devices)
            lines << "  " + hex(Bytes(d.DeviceID.begin(), d.DeviceID.end())) + " " +
                         hex(d.ByteStates.toBytes());
    }
    lines << QStringLiteral("active %1").arg(p.copies().activeCopy());
    lines << "memo " + p.memo() << "script " + p.rawUiScript();
    return lines;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One project with its commands and scripted answers.
struct Session {
    Session() {
        project.store().setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices/"));
        commands.NewProject(false);
    }
    Project project;
    AppSettings settings;
    FakeFilePrompts prompts;
    ProjectFileCommands commands{project, settings, prompts};
};

// What every failed open leaves: a new project, untitled and not modified,
// and the recent list as it was.
void expectCleanNewProject(const Session& s, const QStringList& recent, const char* what) {
    EXPECT_EQ(s.project.deviceCount(), 0) << what;
    EXPECT_TRUE(s.project.tree().isEmpty()) << what;
    EXPECT_TRUE(s.project.library().isEmpty()) << what;
    EXPECT_EQ(s.project.copies().count(), 1) << what;
    EXPECT_EQ(s.project.copies().copies()[0].Name, "Original") << what;
    EXPECT_TRUE(s.project.fileName().isEmpty()) << what;
    EXPECT_TRUE(s.project.memo().startsWith("Created on ")) << what;
    EXPECT_FALSE(s.project.isModified()) << what;
    EXPECT_EQ(s.settings.RecentList, recent) << what;
}

class ProjectFileCommandsTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // Builds a generated project in `s` and saves it at `file`.
    void buildAndSave(Session& s, const QString& file, unsigned seed, int devices = 12) {
        GeneratedProjectShape shape;
        shape.types = SampleTypes;
        shape.devices = devices;
        shape.devicesPerSubgroup = 3;
        shape.subgroupsPerGroup = 2;
        shape.seed = seed;
        ASSERT_TRUE(buildGeneratedProject(s.project, s.prompts, shape));
        s.prompts.saveFile = file;
        ASSERT_TRUE(s.commands.SaveProject(false)) << s.prompts.errors.join('\n').toStdString();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ProjectFileCommandsTest, ReopenedProjectsAreWhatWasSavedByteForByte) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        Session saved;
        const QString file = path(QStringLiteral("House%1.ovp").arg(seed));
        buildAndSave(saved, file, seed, int(seed) * 5);
        EXPECT_FALSE(saved.project.isModified());
        EXPECT_EQ(saved.project.fileName(), file);

        Session opened;
        ASSERT_TRUE(opened.commands.openFile(file)) << opened.prompts.errors.join('\n').toStdString();
        EXPECT_TRUE(opened.prompts.errors.isEmpty());
        EXPECT_FALSE(opened.project.isModified());
        EXPECT_EQ(opened.project.fileName(), file);
        EXPECT_EQ(describe(opened.project), describe(saved.project)) << "seed " << seed;

        // Saving the opened project again writes the same bytes.
        opened.prompts.saveFile = path(QStringLiteral("Again%1.ovp").arg(seed));
        ASSERT_TRUE(opened.commands.SaveProject(true));
        EXPECT_EQ(fileBytes(opened.prompts.saveFile), fileBytes(file)) << "seed " << seed;
    }
}

TEST_F(ProjectFileCommandsTest, SaveAsAsksForANameAndCancelChangesNothing) {
    Session s;
    s.project.MarkAsModified();
    s.prompts.saveFile.clear();
    EXPECT_FALSE(s.commands.SaveProject(false));
    EXPECT_TRUE(s.project.isModified());
    EXPECT_TRUE(s.project.fileName().isEmpty());
    EXPECT_TRUE(s.prompts.errors.isEmpty());

    s.prompts.saveFile = path("A.ovp");
    ASSERT_TRUE(s.commands.SaveProject(false));
    s.prompts.saveFile = path("B.ovp");
    ASSERT_TRUE(s.commands.SaveProject(true));
    EXPECT_EQ(s.prompts.saveSeeds, QStringList({QString(), QString(), path("A.ovp")}));
    EXPECT_EQ(s.project.fileName(), path("B.ovp"));
    EXPECT_EQ(s.settings.RecentList.mid(0, 2), QStringList({path("B.ovp"), path("A.ovp")}));
    // A plain save goes to the bound file without a dialog.
    s.commands.SaveProject(false);
    EXPECT_EQ(s.prompts.saveSeeds.size(), 3);
}

TEST_F(ProjectFileCommandsTest, FailedSaveKeepsTheOldFileAndTheBackup) {
    Session s;
    const QString file = path("House.ovp");
    buildAndSave(s, file, 7);
    const QByteArray first = fileBytes(file);
    s.settings.MakeBackup = true;
    s.project.tree().setText(s.project.tree().children(NoNode).front(), "Second");
    ASSERT_TRUE(s.commands.SaveProject(false));
    const QByteArray second = fileBytes(file);
    EXPECT_EQ(fileBytes(file + ".bak"), first);

    struct Case {
        const char* what;
        std::function<void(Project&)> spoil;
    };
    const Case cases[] = {
        // The writer refuses a name that the reader would take for a mark.
        {"unreadable type name",
         [](Project& p) {
             p.device(0).DeviceType = "Bad" + QString(QChar(0)) + "Name";
         }},
        {"event list that does not compile",
         [](Project& p) {
             p.device(0).EventsC.append(QStringLiteral("not hex"));
         }},
    };
    for (const Case& c : cases) {
        Session broken;
        ASSERT_TRUE(broken.commands.openFile(file));
        broken.settings.MakeBackup = true;
        c.spoil(broken.project);
        broken.project.MarkAsModified();
        broken.prompts.errors.clear();
        EXPECT_FALSE(broken.commands.SaveProject(false)) << c.what;
        EXPECT_EQ(broken.prompts.errors, QStringList({ProjectFileText::CouldNotSave})) << c.what;
        EXPECT_TRUE(broken.project.isModified()) << c.what;
        EXPECT_EQ(fileBytes(file), second) << c.what;
        EXPECT_FALSE(fileBytes(file + ".bak").isEmpty()) << c.what;
    }
    // A folder that does not exist cannot take the file.
    s.prompts.saveFile = path("missing/House.ovp");
    s.project.MarkAsModified();
    EXPECT_FALSE(s.commands.SaveProject(true));
    EXPECT_TRUE(s.project.isModified());
    EXPECT_EQ(s.project.fileName(), path("missing/House.ovp"));
    EXPECT_EQ(s.settings.RecentList.front(), file);
}

TEST_F(ProjectFileCommandsTest, FailedOpenLeavesACleanNewProject) {
    Session source;
    const QString file = path("Good.ovp");
    buildAndSave(source, file, 5);
    const QByteArray good = fileBytes(file);

    QTemporaryDir otherDevices;
    ASSERT_TRUE(QFile::copy(OVIRA_SAMPLES "/devices/Relay8.ini", otherDevices.filePath("Relay8.ini")));

    struct Case {
        const char* what;
        QByteArray bytes;
        QString message;
        bool onlyRelay8 = false; // a devices folder that lacks the other types
    };
    QByteArray wrongIndex = good;
    const Case cases[] = {
        {"other letters", "Ovirb\x01" + good.mid(6), ProjectFileText::NotAProject},
        {"version 0", "Ovira" + QByteArray(1, 0) + good.mid(6), ProjectFileText::NewerVersion},
        {"version 2", "Ovira\x02" + good.mid(6), ProjectFileText::NewerVersion},
        {"cut short", good.left(good.size() / 2), ProjectFileText::CouldNotOpen},
        {"header only", good.left(6), ProjectFileText::CouldNotOpen},
        {"missing definitions", good, ProjectFileText::CouldNotOpen, true},
    };
    for (const Case& c : cases) {
        const QString bad = path("Bad.ovp");
        writeFile(bad, c.bytes);
        Session s;
        if (c.onlyRelay8)
            s.project.store().setDevicesDir(otherDevices.path() + '/');
        s.settings.RecentList = {path("Other.ovp")};
        EXPECT_FALSE(s.commands.openFile(bad)) << c.what;
        ASSERT_FALSE(s.prompts.errors.isEmpty()) << c.what;
        EXPECT_EQ(s.prompts.errors.back(), c.message) << c.what;
        expectCleanNewProject(s, {path("Other.ovp")}, c.what);
    }
}

// A type name that cannot name a definition file, longer than a file name
// can be or with a character that no definition's name holds, is a
// definition that cannot be loaded: "Device loading failed." and the
// reading goes on, the library without the type. Devices of that type read
// with the sizes of a missing definition, which shifts the rest of the file:
// the open fails.
TEST_F(ProjectFileCommandsTest, ATypeNameThatNamesNoFileIsADefinitionThatCannotBeLoaded) {
    MarkedProject marked;
    ASSERT_TRUE(marked.ok);
    const QString longest(TypeNameBound, 'T');
    ASSERT_TRUE(marked.addType(longest));
    // A definition file that a name with a folder in it would reach.
    ASSERT_TRUE(QDir(marked.devicesDir()).mkdir("Sub"));
    ASSERT_TRUE(marked.addType("Sub/Relay"));
    const QString tooLong =
        "The type name is %1 characters long; a definition's file name holds at most 251.";
    const QString notPlain = "The type name \"%1\" is not made of letters, digits and \"_\".";
    const struct {
        const char* what;
        QString type;
        QString reason; // empty: the type loads
    } cases[] = {
        {"the longest name", longest, {}},
        {"one character longer", QString(TypeNameBound + 1, 'T'), tooLong.arg(TypeNameBound + 1)},
        {"far longer", QString(100'000, 'T'), tooLong.arg(100'000)},
        {"a folder in the name", "Sub/Relay", notPlain.arg("Sub/Relay")},
        {"a name that leaves the folder", "../Relay", notPlain.arg("../Relay")},
    };
    const QString file = path("Types.ovp");
    for (const auto& c : cases) {
        const QString failed = EditorMessages::DeviceLoadingFailed + '\n' + c.reason;
        // In the library only.
        writeFile(file, marked.with("Spare", c.type, true));
        Session s;
        s.project.store().setDevicesDir(marked.devicesDir());
        ASSERT_TRUE(s.commands.openFile(file)) << c.what;
        EXPECT_EQ(s.prompts.errors, c.reason.isEmpty() ? QStringList() : QStringList{failed}) << c.what;
        EXPECT_EQ(s.project.library().indexOf(c.type) >= 0, c.reason.isEmpty()) << c.what;
        EXPECT_EQ(s.project.deviceCount(), 1) << c.what;
        EXPECT_EQ(s.project.copies().copies()[0].Name, MarkedProject::Copy) << c.what;

        // The type of the device too.
        writeFile(file, marked.with("Marker", c.type, true));
        Session device;
        device.project.store().setDevicesDir(marked.devicesDir());
        device.settings.RecentList = {path("Other.ovp")};
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(device.commands.openFile(file)) << c.what;
            EXPECT_EQ(device.project.device(0).DeviceType, c.type) << c.what;
            continue;
        }
        EXPECT_FALSE(device.commands.openFile(file)) << c.what;
        EXPECT_EQ(device.prompts.errors, QStringList({failed, ProjectFileText::CouldNotOpen})) << c.what;
        expectCleanNewProject(device, {path("Other.ovp")}, c.what);
    }
}

// The window shows a busy cursor while a file is read or written, and never
// over a dialog or the message of a failure.
TEST_F(ProjectFileCommandsTest, BusyOnlyWhileAFileIsReadOrWritten) {
    Session s;
    s.project.MarkAsModified();
    s.prompts.saveFile = path("missing/House.ovp");
    EXPECT_FALSE(s.commands.SaveProject(false));
    s.prompts.saveFile = path("House.ovp");
    EXPECT_TRUE(s.commands.SaveProject(true));
    writeFile(path("Bad.ovp"), "Ovirb\x01");
    s.prompts.openFile = path("Bad.ovp");
    EXPECT_FALSE(s.commands.OpenLblClick());

    EXPECT_EQ(s.prompts.works, 3);
    EXPECT_FALSE(s.prompts.busy);
    EXPECT_EQ(s.prompts.errors, QStringList({ProjectFileText::CouldNotSave, ProjectFileText::NotAProject}));
    EXPECT_EQ(s.prompts.whileBusy, QStringList());
}

TEST_F(ProjectFileCommandsTest, SaveQuestionGuardsNewAndOpen) {
    Session s;
    const QString file = path("Kept.ovp");
    buildAndSave(s, file, 9, 3);
    s.project.MarkAsModified();

    using Answer = ProjectFilePrompts::Answer;
    s.prompts.saveAnswer = Answer::Cancel;
    EXPECT_FALSE(s.commands.NewProject());
    EXPECT_EQ(s.prompts.saveQuestions, QStringList({"Save changes to \"" + file + "\"?"}));
    EXPECT_EQ(s.project.deviceCount(), 3);

    // The open dialog comes before the question; cancelling it asks nothing.
    s.prompts.openFile.clear();
    EXPECT_FALSE(s.commands.OpenLblClick());
    EXPECT_EQ(s.prompts.saveQuestions.size(), 1);

    // Yes saves first; then the project goes.
    s.project.device(0).EEPROM.back() ^= 0xFF;
    const QByteArray before = fileBytes(file);
    s.prompts.saveAnswer = Answer::Yes;
    EXPECT_TRUE(s.commands.NewProject());
    EXPECT_NE(fileBytes(file), before);
    EXPECT_EQ(s.project.deviceCount(), 0);
    EXPECT_EQ(s.project.copies().active().Name, "Original");

    // No discards; an untitled project asks without a name; a cancelled
    // save dialog after Yes keeps the project.
    s.project.MarkAsModified();
    s.prompts.saveAnswer = Answer::Yes;
    s.prompts.saveFile.clear();
    EXPECT_FALSE(s.commands.AskSaveChanges());
    EXPECT_EQ(s.prompts.saveQuestions.back(), "Save changes?");
    s.prompts.saveAnswer = Answer::No;
    s.prompts.openFile = file;
    EXPECT_TRUE(s.commands.OpenLblClick());
    EXPECT_EQ(s.project.deviceCount(), 3);
}

TEST_F(ProjectFileCommandsTest, RecentEntriesOpenOrOfferToGo) {
    Session saved;
    const QString file = path("Recent.ovp");
    buildAndSave(saved, file, 11, 2);

    Session s;
    const QString gone = path("Gone.ovp");
    s.settings.RecentList = {gone, file.toUpper(), path("Third.ovp")};
    s.prompts.answer = false;
    EXPECT_FALSE(s.commands.openRecent(0));
    EXPECT_EQ(s.prompts.asked, QStringList({"\"" + gone + "\" does not exists.\nRemove it from the list?"}));
    EXPECT_EQ(s.settings.RecentList.size(), 3);
    s.prompts.answer = true;
    EXPECT_FALSE(s.commands.openRecent(0));
    EXPECT_EQ(s.settings.RecentList.size(), 2);
    EXPECT_FALSE(s.commands.openRecent(7));

    // Opening moves the file to the top, one entry whatever its letter case.
    s.settings.RecentList = {path("Third.ovp"), file.toUpper()};
    if (QFileInfo(file.toUpper()).exists())
        GTEST_SKIP() << "case-insensitive file system";
    s.settings.RecentList = {path("Third.ovp"), file};
    ASSERT_TRUE(s.commands.openRecent(1));
    EXPECT_EQ(s.settings.RecentList, QStringList({file, path("Third.ovp")}));
}

TEST(ProjectFileCommandLine, OpensOnlyAnExistingProjectByItsAbsolutePath) {
    QTemporaryDir dir;
    for (const char* name : {"Up.OVP", "low.ovp", "Mixed.oVp", "House.bak"})
        writeFile(dir.filePath(name), "x");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    struct Case {
        QStringList arguments;
        QString expected;
    };
    const Case cases[] = {
        {{"ovira", "Up.OVP"}, dir.filePath("Up.OVP")},
        {{"ovira", "low.ovp", "ignored"}, dir.filePath("low.ovp")},
        {{"ovira", dir.filePath("Mixed.oVp")}, dir.filePath("Mixed.oVp")},
        {{"ovira", "House.bak"}, QString()},
        {{"ovira", "Missing.ovp"}, QString()},
        {{"ovira", "House.bak", "low.ovp"}, QString()},
        {{"ovira"}, QString()},
        {{"ovira", "."}, QString()},
    };
    for (const Case& c : cases) {
        const QString found = ProjectFileCommands::commandLineProject(c.arguments);
        EXPECT_EQ(QFileInfo(found).canonicalFilePath(), QFileInfo(c.expected).canonicalFilePath())
            << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(found.isEmpty() || QFileInfo(found).isAbsolute()) << found.toStdString();
    }
    QDir::setCurrent(previous);
}
