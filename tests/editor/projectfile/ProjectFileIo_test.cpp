/*
 * Tests the path from an in-memory Project through collectProjectFile, encodeProjectFile,
 * decodeProjectFile and applyProjectFile into a second Project. The fixture writes a device
 * definition into a temporary folder, and prepare points a project's store at that folder and
 * loads the definition. On the reading side, definitionHooks reach the same folder: they load each
 * library type into the opened project's store and list every type that fails. The first test
 * checks that devices, copies, raw script, tree and memo all come back equal. The second deletes
 * the definition between saving and opening, and expects the type to be listed and the open to be
 * refused.
 */
#include "editor/projectfile/ProjectFileIo.h"
#include "editor/projectfile/ProjectFileWriter.h"

#include "editor/project/ByteState.h"
#include "editor/project/Project.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A devices folder with one small definition.
class ProjectFileIoTest : public ::testing::Test {
protected:
    // The definition's image size of 12 and its three events match the 12-byte images and
    // three-entry same-as tables that the tests build below.
    void SetUp() override {
        QFile def(dir.filePath(QStringLiteral("Dimmer.ini")));
        ASSERT_TRUE(def.open(QIODevice::WriteOnly));
        def.write("[General]\r\nEEPROMSize=12\r\n[Events]\r\nCount=3\r\n");
    }

    void prepare(Project& project) {
        project.store().setDevicesDir(dir.path() + QLatin1Char('/'));
        ASSERT_TRUE(project.store().LoadDeviceIni(QStringLiteral("Dimmer")));
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ProjectFileIoTest, ProjectSurvivesSavingAndOpening) {
    Project saved;
    prepare(saved);
    for (quint8 n = 1; n <= 2; ++n) {
        auto item = std::make_unique<TDeviceItem>();
        item->DeviceType = QStringLiteral("Dimmer");
        // The images differ per device (all 1s, then all 2s), so devices swapped on reading would
        // not compare equal.
        item->EEPROM = Bytes(12, n);
        // There is one entry per event of the definition, which declares three events.
        item->EventSameAs = {0, 0, 2};
        saved.appendDevice(std::move(item), Bytes(12, ByteState::Definition));
    }
    saved.addCopy(QStringLiteral("Flat"));
    // This marks one byte of the second device as user data, so the byte states are not all alike
    // when they are compared.
    saved.SetEEPROMByte(1, 10, 0x55, ByteState::UserData);
    saved.setRawUiScript(QStringLiteral("line 1\r\nline 2\r\n"));
    // Lamp shows device 1 and Fan shows device 0, so the device indices in the tree are not simply
    // in order.
    const std::vector<ProjectTreeRecord> tree = {
        {0, QStringLiteral("Home"), ProjectTreeRecord::NoIcon, -1, 1},
        {1, QStringLiteral("Hall"), ProjectTreeRecord::NoIcon, -1, 1},
        {2, QStringLiteral("Lamp"), ProjectTreeRecord::NoIcon, 1, 1},
        {2, QStringLiteral("Fan"), ProjectTreeRecord::NoIcon, 0, 2}};
    const auto bytes = encodeProjectFile(
        collectProjectFile(saved, {QStringLiteral("Dimmer")}, tree, QStringLiteral("memo")));
    ASSERT_TRUE(bytes.has_value());

    Project opened;
    opened.store().setDevicesDir(dir.path() + QLatin1Char('/'));
    QStringList failed;
    // Decoding loads the definitions itself through the hooks; the opened project's store is given
    // only the folder.
    auto read = decodeProjectFile(*bytes, definitionHooks(opened.store(), failed));
    ASSERT_EQ(read.status, ProjectFileReadResult::Status::Ok);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_TRUE(opened.store().isLoaded(QStringLiteral("Dimmer")));
    applyProjectFile(opened, read.data);

    ASSERT_EQ(opened.deviceCount(), 2);
    for (int d = 0; d < 2; ++d) {
        EXPECT_EQ(opened.device(d).EEPROM, saved.device(d).EEPROM);
        EXPECT_EQ(opened.device(d).EventSameAs, saved.device(d).EventSameAs);
    }
    ASSERT_EQ(opened.copies().count(), 2);
    EXPECT_EQ(opened.copies().activeCopy(), saved.copies().activeCopy());
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(opened.copies().copies()[c].Name, saved.copies().copies()[c].Name);
        for (int d = 0; d < 2; ++d) {
            EXPECT_EQ(opened.copies().copies()[c].Devices[d].DeviceID,
                      saved.copies().copies()[c].Devices[d].DeviceID);
            EXPECT_EQ(opened.copies().copies()[c].Devices[d].ByteStates,
                      saved.copies().copies()[c].Devices[d].ByteStates);
        }
    }
    EXPECT_EQ(opened.rawUiScript(), saved.rawUiScript());
    // std::ranges::equal compares element by element, whatever container read.data.Tree uses.
    EXPECT_TRUE(std::ranges::equal(read.data.Tree, tree));
    EXPECT_EQ(read.data.ProjMem, QStringLiteral("memo"));
}

TEST_F(ProjectFileIoTest, MissingDefinitionIsReportedAndRefused) {
    Project saved;
    prepare(saved);
    auto item = std::make_unique<TDeviceItem>();
    item->DeviceType = QStringLiteral("Dimmer");
    item->EEPROM = Bytes(12, 0);
    item->EventSameAs = {0, 1, 2};
    saved.appendDevice(std::move(item), Bytes(12, 0));
    const auto bytes = encodeProjectFile(collectProjectFile(saved, {QStringLiteral("Dimmer")}, {}, {}));
    ASSERT_TRUE(bytes.has_value());

    // The file was encoded while the definition still existed; removing it now means only the
    // reading side misses it.
    QFile::remove(dir.filePath(QStringLiteral("Dimmer.ini")));
    Project opened;
    opened.store().setDevicesDir(dir.path() + QLatin1Char('/'));
    QStringList failed;
    auto read = decodeProjectFile(*bytes, definitionHooks(opened.store(), failed));
    EXPECT_EQ(failed, QStringList{QStringLiteral("Dimmer")});
    EXPECT_EQ(read.message(), QStringLiteral("Could not open project."));
}
