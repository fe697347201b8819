/*
 * Checks that CommandNames turns a group, subgroup and device address plus a command code into
 * display text, using the names held in FakeNames and the commands and broadcast messages of the
 * loaded Lamp definition. The fixture loads the definition, places one device at 1.2.3 and another
 * at 0.0.0, and fills in their names. Each test builds a CommandNames over the project and the
 * names, with NameOptions, and compares what CommandToText or AddressToText returns. Addresses or
 * codes with no name come back as dotted numbers.
 */
#include "editor/names/CommandNames.h"

#include "QtPrinters.h"
#include "editor/TestDevices.h"

#include <gtest/gtest.h>

namespace {

// Commands use decimal, zero-padded and hex codes. The cases expect only the plain decimal ones
// (33, 17) to name codes; 040 and 0x29 do not name 40 or 41.
const QByteArray LampDefinition = "[General]\nEEPROMSize=32\n"
                                  "[Commands]\nCount=5\n"
                                  "Cmd0Name=Toggle\nCmd0Valu=33\n"
                                  "Cmd1Name=Pulse\nCmd1Valu=17\n"
                                  "Cmd2Name=Padded\nCmd2Valu=040\n"
                                  "Cmd3Name=Hex\nCmd3Valu=0x29\n"
                                  "Cmd4Name=Deep\nCmd4Valu=50\n"
                                  "[Broadcast]\nCount=1\nMsg0Name=Scene\nMsg0Valu=12\n";

class CommandNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(project.store().LoadDeviceIniFromBytes("Lamp", LampDefinition));
        // Arguments 1, 2, 3 give the address 1.2.3, which the cases look up.
        lamp = addTestDevice(project, "Lamp", 1, 2, 3);
        hub = addTestDevice(project, "Lamp", 0, 0, 0);
        // Deep hangs under a nested sub-item, one level further down
        names.devices[lamp] = {
            "House",
            "Hall",
            "Lamp",
            {{"<Relay 1>", {"Toggle", "Pulse", "Padded", "Hex", "<Nested>"}}, {"Channel A <2>", {"Scene"}}}};
        // The hub sits at 0.0.0, where the address text still reads "All Devices".
        names.devices[hub] = {"House", "Attic", "Hub", {}};
        // Broadcast code 12 at 0.0.0 prints this name; code 13 has none and prints an empty
        // string.
        project.setBroadcastName(12, "All Off");
    }

    Project project;
    FakeNames names;
    int lamp = -1;
    int hub = -1;
};

TEST_F(CommandNamesTest, NamesCommands) {
    struct Case {
        quint8 g, s, d, code;
        bool full;
        NameOptions options;
        const char* text;
    };
    // From the cases, the first two flags keep the group and subgroup names, and the third puts
    // the command before its sub-item. The default behaves as {true, true, false}.
    const NameOptions plain;
    const NameOptions bare{false, false, false};
    const NameOptions rtl{true, true, true};
    // Code 0xA1 is 0x80 + 33, so it is named after Toggle (33). With full false the sub-item is
    // left out.
    const Case cases[] = {
        {2, 3, 4, 17, true, plain, "2.3.4::17"},
        {1, 2, 3, 0xA1, true, plain, "House::Hall::Lamp::Relay 1::Toggle"}, // a response names its command
        {1, 2, 3, 0xA1, true, bare, "Lamp::Relay 1::Toggle"},
        {1, 2, 3, 0xA1, true, rtl, "House::Hall::Lamp::Toggle::Relay 1"},
        {1, 2, 3, 33, false, plain, "House::Hall::Lamp::Toggle"},
        {1, 2, 3, 12, true, plain, "House::Hall::Lamp::Channel A::Scene"},
        {1, 2, 3, 17, true, plain, "House::Hall::Lamp::Relay 1::Pulse"}, // a command in the broadcast range
        {1, 2, 3, 50, true, plain, "1.2.3::50"},
        {1, 2, 3, 40, true, plain, "1.2.3::40"}, // Valu 040
        {1, 2, 3, 41, true, plain, "1.2.3::41"}, // Valu 0x29
        {1, 2, 3, 99, true, plain, "1.2.3::99"},
        {0, 0, 0, 12, true, plain, "All Off"},
        {0, 0, 0, 13, true, plain, ""},
        {0, 0, 0, 25, true, plain, "0.0.0::25"},
    };
    for (const Case& c : cases) {
        // The options are fixed when the object is built, so each case builds its own.
        const CommandNames commandNames(project, names, c.options);
        EXPECT_EQ(commandNames.CommandToText(c.g, c.s, c.d, c.code, c.full), c.text) << c.text;
    }
}

TEST_F(CommandNamesTest, TheLastSubItemListingACommandNamesIt) {
    // Mode is appended after Relay 1 and also lists Toggle, so code 33 is now named under Mode.
    names.devices[lamp].subItems.append(qMakePair(QString("Mode"), QStringList{"Toggle"}));
    EXPECT_EQ(CommandNames(project, names).CommandToText(1, 2, 3, 33, true),
              "House::Hall::Lamp::Mode::Toggle");
}

TEST_F(CommandNamesTest, NamesAddresses) {
    const CommandNames both(project, names);
    const CommandNames subgroupOnly(project, names, {false, true, false});
    EXPECT_EQ(both.AddressToText(1, 2, 3), "House::Hall::Lamp");
    EXPECT_EQ(subgroupOnly.AddressToText(1, 2, 3), "Hall::Lamp");
    // No device is named at 2.3.4, so the address comes out as dotted numbers.
    EXPECT_EQ(both.AddressToText(2, 3, 4), "2.3.4");
    EXPECT_EQ(both.AddressToText(0, 0, 0), "All Devices"); // also with a device at 0.0.0
}

} // namespace
