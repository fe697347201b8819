#include "editor/projectfile/ProjectDocument.h"

#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileIo.h"
#include "editor/projectfile/ProjectFileNames.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ProjectDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile def(dir.filePath(QStringLiteral("Relay.ini")));
        ASSERT_TRUE(def.open(QIODevice::WriteOnly));
        def.write("[General]\r\nEEPROMSize=9\r\n");
        def.close();
        project.store().setDevicesDir(dir.path() + QLatin1Char('/'));
        project.Settings.RecentList = {QStringLiteral("/elsewhere/Old.ovp")};
    }

    // A project of one device, saved at `path`.
    void saveOneDevice(const QString& path) {
        ASSERT_TRUE(project.store().LoadDeviceIni(QStringLiteral("Relay")));
        auto item = std::make_unique<TDeviceItem>();
        item->DeviceType = QStringLiteral("Relay");
        item->EEPROM = Bytes(9, 7);
        project.appendDevice(std::move(item), Bytes(9, 0));
        const std::vector<ProjectTreeRecord> tree = {
            {0, QStringLiteral("G"), ProjectTreeRecord::NoIcon, -1, 1},
            {1, QStringLiteral("S"), ProjectTreeRecord::NoIcon, -1, 1},
            {2, QStringLiteral("R"), ProjectTreeRecord::NoIcon, 0, 1}};
        ASSERT_TRUE(
            saveProjectTo(project, path, collectProjectFile(project, {QStringLiteral("Relay")}, tree, {})));
    }

    QTemporaryDir dir;
    Project project;
};

} // namespace

TEST_F(ProjectDocumentTest, SaveBindsTheFileAndListsIt) {
    const QString path = dir.filePath(QStringLiteral("House.ovp"));
    project.MarkAsModified();
    saveOneDevice(path);
    EXPECT_EQ(project.ProjectFileName, path);
    EXPECT_FALSE(project.isModified());
    EXPECT_EQ(project.Settings.RecentList, QStringList({path, QStringLiteral("/elsewhere/Old.ovp")}));
}

TEST_F(ProjectDocumentTest, FailedSaveKeepsTheProjectModified) {
    const QString path = dir.filePath(QStringLiteral("no/such/folder/House.ovp"));
    const ProjectFileView data = collectProjectFile(project, {}, {}, {});
    EXPECT_FALSE(saveProjectTo(project, path, data));
    EXPECT_EQ(project.ProjectFileName, path);
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(project.Settings.RecentList.size(), 1);
}

TEST_F(ProjectDocumentTest, OpenRestoresTheProject) {
    const QString path = dir.filePath(QStringLiteral("House.ovp"));
    saveOneDevice(path);
    AddToRecent(project.Settings.RecentList, QStringLiteral("/elsewhere/New.ovp"));

    Project opened;
    opened.store().setDevicesDir(dir.path() + QLatin1Char('/'));
    opened.Settings.RecentList = project.Settings.RecentList;
    opened.MarkAsModified();
    QStringList failed;
    const auto read = openProjectFrom(opened, path, failed);
    ASSERT_EQ(read.status, ProjectFileReadResult::Status::Ok);
    EXPECT_EQ(read.data.Tree.size(), 3u);
    ASSERT_EQ(opened.deviceCount(), 1);
    EXPECT_EQ(opened.device(0).EEPROM, Bytes(9, 7));
    EXPECT_EQ(opened.ProjectFileName, path);
    EXPECT_FALSE(opened.isModified());
    EXPECT_EQ(opened.Settings.RecentList.first(), path);
    EXPECT_EQ(opened.Settings.RecentList.size(), 3);
}

TEST_F(ProjectDocumentTest, FailedOpenLeavesAnEmptyUntitledProject) {
    const QString good = dir.filePath(QStringLiteral("House.ovp"));
    saveOneDevice(good);
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();

    struct Case {
        const char* what;
        QByteArray content;
        const char* message;
    };
    const Case cases[] = {
        {"cut short", bytes.left(bytes.size() - 1), "Could not open project."},
        {"not a project", QByteArray("PK\x03\x04 zip archive"), "This file is not a valid project."},
        {"newer version", QByteArray("Ovira\x02", 6) + bytes.mid(6),
         "To open this project you need a newer version of Ovira."},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("Bad.ovp"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.content);
        out.close();

        const QStringList recentBefore = project.Settings.RecentList;
        QStringList failed;
        const auto read = openProjectFrom(project, path, failed);
        EXPECT_EQ(read.message(), QLatin1String(c.message)) << c.what;
        EXPECT_EQ(project.deviceCount(), 0) << c.what;
        EXPECT_TRUE(project.ProjectFileName.isEmpty()) << c.what;
        EXPECT_FALSE(project.isModified()) << c.what;
        EXPECT_FALSE(project.store().isLoaded(QStringLiteral("Relay"))) << c.what;
        EXPECT_EQ(project.copies().count(), 1) << c.what;
        EXPECT_EQ(project.Settings.RecentList, recentBefore) << c.what;
    }
}
