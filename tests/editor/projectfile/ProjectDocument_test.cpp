/*
 * Tests saveProjectTo against a definition written into a temporary devices folder. A successful
 * save binds the project to the path, clears its modified flag and puts the path first in the
 * recent list. A failed save still binds the path but keeps the flag and leaves the list as it
 * was.
 */
#include "editor/projectfile/ProjectDocument.h"

#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileIo.h"
#include "editor/projectfile/ProjectFileNames.h"
#include "editor/settings/AppSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ProjectDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile def(dir.filePath(QStringLiteral("Relay.ini")));
        ASSERT_TRUE(def.open(QIODevice::WriteOnly));
        // Defines the type Relay with a 9-byte image, matching the 9 bytes each saved device gets.
        def.write("[General]\r\nEEPROMSize=9\r\n");
        def.close();
        project.store().setDevicesDir(dir.path() + QLatin1Char('/'));
        // Seeds the recent list so a test can see whether a save put its path in front.
        settings.RecentList = {QStringLiteral("/elsewhere/Old.ovp")};
    }

    // A project of one device, saved at `path`.
    void saveOneDevice(const QString& path) {
        // The definition must be loaded before the device is added.
        ASSERT_TRUE(project.store().LoadDeviceIni(QStringLiteral("Relay")));
        auto item = std::make_unique<TDeviceItem>();
        item->DeviceType = QStringLiteral("Relay");
        item->EEPROM = Bytes(9, 7);
        project.appendDevice(std::move(item), Bytes(9, 0));
        const std::vector<ProjectTreeRecord> tree = {
            {0, QStringLiteral("G"), ProjectTreeRecord::NoIcon, -1, 1},
            {1, QStringLiteral("S"), ProjectTreeRecord::NoIcon, -1, 1},
            {2, QStringLiteral("R"), ProjectTreeRecord::NoIcon, 0, 1}};
        ASSERT_TRUE(saveProjectTo(project, settings, path,
                                  collectProjectFile(project, {QStringLiteral("Relay")}, tree, {})));
    }

    QTemporaryDir dir;
    Project project;
    AppSettings settings;
};

} // namespace

TEST_F(ProjectDocumentTest, SaveBindsTheFileAndListsIt) {
    const QString path = dir.filePath(QStringLiteral("House.ovp"));
    // Marking the project modified first shows that the save itself clears the flag.
    project.MarkAsModified();
    saveOneDevice(path);
    EXPECT_EQ(project.fileName(), path);
    EXPECT_FALSE(project.isModified());
    EXPECT_EQ(settings.RecentList, QStringList({path, QStringLiteral("/elsewhere/Old.ovp")}));
}

TEST_F(ProjectDocumentTest, FailedSaveKeepsTheProjectModified) {
    // A folder that does not exist makes the write fail.
    const QString path = dir.filePath(QStringLiteral("no/such/folder/House.ovp"));
    const ProjectFileView data = collectProjectFile(project, {}, {}, {});
    EXPECT_FALSE(saveProjectTo(project, settings, path, data));
    // Even a failed save leaves the project bound to the chosen path.
    EXPECT_EQ(project.fileName(), path);
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(settings.RecentList.size(), 1);
}
