#include "panelui/MakerFixture.h"

#include "panelui/macros/DeviceMacros.h"

namespace {

struct Expanded {
    QString text;
    QString problem;
};

Expanded expand(const Project& project, int device, int subItem, const QString& role, const QString& text) {
    Expanded e{text, {}};
    e.problem = ExpandDeviceMacros(project, {device, subItem, QStringLiteral("G::S::Board")}, role, e.text);
    return e;
}

} // namespace

TEST_F(MakerFixture, CommandsOfTheDevice) {
    const int lamp = addLamp("G", "S", "Lamp", 1, 2, 3);
    const QString text = "{DEVICE_Relay_COMMAND_On}|{DEVICE_Relay_LISTEN_On}|{DEVICE_Relay_COMMAND_GetState}";
    EXPECT_EQ(expand(project, lamp, -1, "Relay", text).text, "01020305|01020385|01020312");
    // Another role leaves them as they are.
    EXPECT_EQ(expand(project, lamp, -1, "Siren", text).text, text);
    // Names are matched with their letter case.
    EXPECT_EQ(expand(project, lamp, -1, "Relay", "{DEVICE_relay_COMMAND_On}{DEVICE_Relay_COMMAND_on}").text,
              "{DEVICE_relay_COMMAND_On}{DEVICE_Relay_COMMAND_on}");
}

TEST_F(MakerFixture, IdAndAddressMacros) {
    const int lamp = addLamp("G", "S", "Lamp", 0x0A, 0x0B, 0xFE);
    project.setActiveDeviceId(lamp, {0x12, 0x34, 0xAB, 0xCD});
    const QString text = "{DEVICE_ID}/{DEVICE_ADDRESS}/{DEVICE_Antitheft_ID}/{DEVICE_Antitheft_ADDRESS}";
    EXPECT_EQ(expand(project, lamp, -1, "Antitheft", text).text, "00001234ABCD/0A0BFE/00001234ABCD/0A0BFE");
    EXPECT_EQ(expand(project, lamp, -1, "Relay", text).text,
              "00001234ABCD/0A0BFE/{DEVICE_Antitheft_ID}/{DEVICE_Antitheft_ADDRESS}");
}

// The ID macros stand for image bytes 0 to 5, whatever the active copy
// holds for the device; a WiFi or GSM line without an ID exports the active
// copy's ID of the device that the tree's address lookup finds.
TEST_F(MakerFixture, IdMacrosTakeTheImageBytesAndModulesTheActiveCopysId) {
    const int lamp = addLamp("G", "S", "Lamp", 0x0A, 0x0B, 0xFE);
    project.setActiveDeviceId(lamp, {0x12, 0x34, 0xAB, 0xCD});
    project.setEEPROMBytes(lamp, 0, Bytes{0xD2, 0x01, 0x55, 0x66, 0x77, 0x88}, ByteState::DeviceId);
    ASSERT_EQ(project.copies().GetActiveDeviceID(lamp), "00001234ABCD");
    EXPECT_EQ(expand(project, lamp, -1, "Lamp", "{DEVICE_ID}|{DEVICE_Lamp_ID}").text,
              "D20155667788|D20155667788");

    const struct {
        const char* address;
        const char* id;
    } cases[] = {
        {"0A0BFE", "00001234ABCD"}, {"0a0bfe", "00001234ABCD"},  {"0a0Bfe", "00001234ABCD"},
        {"010101", "000000000000"}, {"0A0BFE0", "000000000000"}, {"0A0BF", "000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deviceIdAt(project, c.address), c.id) << c.address;
    // A pair that is not hex counts as 0.
    const int zero = addLamp("G", "S", "Zero", 0x00, 0x0B, 0x01);
    project.setActiveDeviceId(zero, {0, 0, 0, 7});
    EXPECT_EQ(deviceIdAt(project, "zz0B01"), "000000000007");
}

TEST_F(MakerFixture, SubItemListsComeBeforeTheDeviceCommands) {
    const int board = addBoard("G", "S", "Board", 1, 2, 3);
    const QString text = "{DEVICE_R_COMMAND_SwitchOnOffAuto}|{DEVICE_R_LISTEN_SwitchOnOffAuto}|"
                         "{DEVICE_R_COMMAND_GetState}|{DEVICE_R_LISTEN_GetState}|{DEVICE_R_VALUE_IsOn}|"
                         "{DEVICE_R_COMMAND_On}";
    // Ordinal 1: the second item of every list; further digits are carried
    // along, lower-case ones too, and the lower k wins between equal names.
    EXPECT_EQ(expand(project, board, 1, "R", text).text,
              "0102030A02|0102038A02|0102030D|0102038D|2|01020305");
    EXPECT_EQ(expand(project, board, 0, "R", text).text,
              "0102030A01|0102038A01|0102030c|0102038C|1|01020305");
    // The device entry has no sub-item: the Commands codes, no values.
    EXPECT_EQ(expand(project, board, -1, "R", text).text,
              "{DEVICE_R_COMMAND_SwitchOnOffAuto}|{DEVICE_R_LISTEN_SwitchOnOffAuto}|01020312|01020392|"
              "{DEVICE_R_VALUE_IsOn}|01020305");
}

TEST_F(MakerFixture, UnusableItemsFailOnlyTheMacrosThatUseThem) {
    const int board = addBoard("G", "S", "Board", 1, 2, 3);
    const struct {
        int subItem;
        const char* text;
        const char* item; // named in the message, empty when it works
    } cases[] = {
        {0, "{DEVICE_R_COMMAND_Broken}", "zz"},
        {0, "{DEVICE_R_LISTEN_Broken}", "zz"},
        {1, "{DEVICE_R_COMMAND_Broken}", ""},
        {1, "{DEVICE_R_VALUE_Short}", "Short"}, // the list has no second item
        {0, "{DEVICE_R_VALUE_Short}", ""},
        {-1, "{DEVICE_R_LISTEN_Reply}", "Reply"}, // a reply code has no listen code
        {0, "{DEVICE_R_COMMAND_On}", ""},         // Broken is not used: no message
    };
    for (const auto& c : cases) {
        const Expanded e = expand(project, board, c.subItem, "R", c.text);
        if (QString(c.item).isEmpty()) {
            EXPECT_TRUE(e.problem.isEmpty()) << c.text << ": " << e.problem.toStdString();
            EXPECT_NE(e.text, c.text) << c.text;
        } else {
            EXPECT_TRUE(e.problem.contains("G::S::Board")) << e.problem.toStdString();
            EXPECT_TRUE(e.problem.contains(c.item)) << e.problem.toStdString();
            EXPECT_EQ(e.text, c.text) << "nothing is written";
        }
    }
    EXPECT_FALSE(expand(project, 7, -1, "R", "{DEVICE_ID}").problem.isEmpty());
}

TEST_F(MakerFixture, FindDeviceSubItemKey) {
    addLamp("G", "S", "Lamp", 1, 2, 3);
    addLamp("G", "S", "Lamp 2", 0x0A, 0x0B, 0x0C);
    addBoard("G", "S", "Board", 4, 5, 6);
    const struct {
        const char *address, *name, *value, *key;
    } cases[] = {
        {"010203", "", "", "0-"},
        {"0A0B0C", "", "", "1-"},
        {"0a0b0c", "", "", ""}, // lower-case hex finds nothing
        {"070707", "", "", ""},
        {"040506", "SwitchOnOffAuto", "0A02", "2-1"},
        {"040506", "SwitchOnOffAuto", "0A01", "2-0"},
        {"040506", "SwitchOnOffAuto", "0A", "2-"}, // items of any length, compared whole
        {"040506", "Unknown", "0A01", "2-"},
        {"040506", "GetState", "FF", "2-"}, // the first list of that name
        {"040506", "GetState", "0D", "2-1"},
        {"010203", "SwitchOnOffAuto", "0A01", "0-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindDeviceSubItemKey(project, c.address, c.name, c.value), c.key)
            << c.address << " " << c.name << " " << c.value;
}
