/*
 * These tests check PropertyTable::read, which gathers a definition's properties into fields and
 * groups them by sub-item. They also check MakeIdent, which builds the identifier for a group's
 * name, and writeField, which stores a field's bytes into a device image and records them in every
 * copy of the project.
 */
#include "editor/project/ByteState.h"
#include "editor/project/Project.h"
#include "editor/properties/PropertyTable.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// The file is read from the OVIRA_FIXTURES directory. If it cannot be opened the result is empty,
// and the load assertion that uses it then fails.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(OVIRA_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MakeIdent, KeepsLettersDigitsAndUnderscores) {
    // Text inside angle brackets is used when present. Anything other than letters, digits and "_"
    // is dropped, é included. A result that starts with a digit gets the prefix "G", and an empty
    // result becomes "G".
    const std::pair<const char*, const char*> cases[] = {
        {"Relay 1", "Relay1"},           {"<Input 2>", "Input2"}, {"1st floor", "G1stfloor"}, {"", "G"},
        {"<2nd relay>", "G2ndrelay"},    {"Relay1", "Relay1"},    {"a>b<c", "abc"},           {"%&!", "G"},
        {"Kitchen <Input 1>", "Input1"}, {"x_y\u00e9", "x_y"}};
    for (const auto& [text, ident] : cases)
        EXPECT_EQ(MakeIdent(QString::fromUtf8(text)), QString::fromUtf8(ident)) << text;
}

// Fields are listed in definition order, and each group gathers its sub-item's indices. Group 0
// holds 0-3 and 6, so the grouping does not follow that order. group() gives nullptr for an entry
// without properties and for any index outside the groups.
TEST(PropertyTable, GroupsPropertiesBySubItemAndKeepsGoodOnesBesideBrokenOnes) {
    DefinitionStore store;
    ASSERT_TRUE(store.LoadDeviceIniFromBytes(QStringLiteral("PropTest"), fixture("PropTest.ini")));
    const PropertyTable table = PropertyTable::read(store, QStringLiteral("PropTest"));

    EXPECT_EQ(table.imageSize(), 64);
    ASSERT_EQ(table.fields().size(), 8u);
    ASSERT_EQ(table.groups().size(), 3u);
    EXPECT_EQ(table.groups()[0].entry, QStringLiteral("Relay 1"));
    EXPECT_EQ(table.groups()[1].ident, QStringLiteral("Input2"));

    ASSERT_NE(table.group(0), nullptr);
    EXPECT_EQ(table.group(0)->fields, (std::vector<int>{0, 1, 2, 3, 6}));
    ASSERT_NE(table.group(1), nullptr);
    EXPECT_EQ(table.group(1)->fields, (std::vector<int>{4, 5}));
    EXPECT_EQ(table.group(2), nullptr); // an entry without properties
    EXPECT_EQ(table.group(3), nullptr);
    EXPECT_EQ(table.group(-1), nullptr);

    // Property 6 lies beyond the 64-byte image: unavailable, the rest intact.
    EXPECT_FALSE(table.fields()[6].isAvailable());
    // Field 6 is unavailable but keeps its index, so the indices of the others do not shift.
    for (int i : {0, 1, 2, 3, 4, 5, 7})
        EXPECT_TRUE(table.fields()[i].isAvailable()) << i;
    EXPECT_EQ(table.fields()[2].kind(), PropertyField::Kind::ComboSet);
    EXPECT_EQ(table.fields()[3].texts().Name, QStringLiteral("Label"));
}

// A type with no sub-items gets a single group with identifier "G".
TEST(PropertyTable, ATypeWithoutSubItemsHasOneGroup) {
    DefinitionStore store;
    ASSERT_TRUE(store.LoadDeviceIniFromBytes(
        QStringLiteral("Bare"),
        "[General]\nEEPROMSize=32\n[Properties]\nCount=1\nPrp0SAdr=9|1\nPrp0Rang=0-5\n"));
    const PropertyTable table = PropertyTable::read(store, QStringLiteral("Bare"));
    ASSERT_EQ(table.groups().size(), 1u);
    EXPECT_EQ(table.groups()[0].ident, QStringLiteral("G"));
    ASSERT_NE(table.group(0), nullptr);
}

TEST(WriteField, StoresUserDataInEveryCopyAndMarksTheProject) {
    Project project;
    auto item = std::make_unique<TDeviceItem>();
    item->EEPROM.assign(16, 0);
    item->DeviceType = QStringLiteral("PropTest");
    const int device =
        project.appendDevice(std::move(item), Bytes(16, ByteState::Definition | ByteState::InSync));
    project.addCopy(QStringLiteral("Second"));

    // Three bytes at 14 in a 16-byte image: only bytes 14 and 15 are written, and the image keeps
    // its size.
    writeField(project, device, FieldWrite{14, {0x12, 0x34, 0x56}}); // the last byte lies outside
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(project.device(device).EEPROM[14], 0x12);
    EXPECT_EQ(project.device(device).EEPROM[15], 0x34);
    EXPECT_EQ(project.device(device).EEPROM.size(), 16u);
    for (const TProjectCopy& copy : project.copies().copies()) {
        // The written bytes become UserData in every copy. Byte 13 keeps its Definition kind,
        // which ByteState::kind separates from the InSync flag it was created with.
        EXPECT_EQ(copy.Devices[device].ByteStates[14], ByteState::UserData);
        EXPECT_EQ(ByteState::kind(copy.Devices[device].ByteStates[13]), ByteState::Definition);
    }
}

} // namespace
