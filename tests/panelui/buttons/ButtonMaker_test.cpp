/*
 * Tests ButtonMaker, which fills a button type's template from a request and returns a MadeButton
 * with the script line, the macros left unexpanded and any problem. A request holds an icon, a
 * group, a type index, one device entry per role and one text per variable. The fixture adds
 * four-channel switches to the maker fixture's devices and rebuilds the choice list before each
 * make, so entry numbers count devices and their sub-items in the order they were added. Further
 * tests cover where a made line goes among the script's group blocks, when a request is ready, and
 * how UiMaker marks the project only on insert.
 */
#include "panelui/MakerFixture.h"

#include "editor/FakeSettingsStore.h"
#include "editor/settings/AppSettings.h"
#include "panelui/buttons/ButtonMaker.h"
#include "panelui/buttons/ButtonTypeList.h"
#include "panelui/buttons/DefaultButtonTypes.h"
#include "panelui/maker/UiMaker.h"
#include "panelui/script/ScriptLayout.h"

using namespace ScriptLayout;

namespace {

// A four-channel switch whose maker sub-items are its children 1 and 2, with
// an item per sub-item in every list.
const QByteArray SwitchDefinition = R"([General]
EEPROMSize=16
[FCUI]
SubItems=1,2
CmdCount=5
Cmd0Name=SwitchOnOffAuto
Cmd0Valu=30,31
Cmd1Name=GetState
Cmd1Valu=32,33
Cmd2Name=On
Cmd2Valu=34,35
Cmd3Name=Off
Cmd3Valu=36,37
Cmd4Name=EnableAuto
Cmd4Valu=38,39
ValCount=2
Val0Name=IsOn
Val0Valu=0,1
Val1Name=IsAuto
Val1Valu=4,5
)";

class ButtonMakerTest : public MakerFixture {
protected:
    void SetUp() override {
        MakerFixture::SetUp();
        ASSERT_TRUE(project.store().LoadDeviceIniFromBytes("Switch4", SwitchDefinition));
        project.setRawUiScript(DefaultAbout + "\r\n" + DefaultGroups + "\r\n");
    }
    int addSwitch(const QString& name, quint8 g, quint8 s, quint8 a) {
        const int d = addTestDevice(project, "Switch4", g, s, a);
        names.devices[d] = {"Ground", "Hall", name, {{"Module", {}}, {"Left", {}}, {"Right", {}}}};
        return d;
    }
    MadeButton make(const QStringList& definitions, const ButtonRequest& request) {
        list = choices();
        return ButtonMaker::make(project, list, definitions, request);
    }

    DeviceChoiceList list;
};

// Arguments follow ButtonRequest's field order: icon, group, type, devices, texts. Most tests use
// icon 10 and group 4.
ButtonRequest request(int type, QList<int> devices, QStringList texts, int icon = 10, int group = 4) {
    return {icon, group, type, std::move(devices), std::move(texts)};
}

} // namespace

TEST_F(ButtonMakerTest, AnOnOffAutoSwitchFromTheDefaults) {
    addSwitch("Switch", 1, 2, 3);
    // Entries: the switch (0), its Left (1, ordinal 0) and Right (2, ordinal 1).
    const int type = int(ButtonTypes::names(defaultButtonTypes()).indexOf("OnOffAuto Switch"));
    // Looking the type index up by name keeps the test independent of where the OnOffAuto switch
    // sits in the default list. Device entry 2 picks the second item of every list.
    const MadeButton made = make(defaultButtonTypes(), request(type, {2}, {"Hall Lamp"}));
    ASSERT_TRUE(made.ok()) << made.problem.toStdString();
    // Worked out by hand: address 010203, the second item of each list, the
    // listen code 33+80, icon 10.
    EXPECT_EQ(made.line, "0A62,01020331-01020333,,01020333,,,,,01020335;01020337;01020339:Hall Lamp"
                         "|010203B3-CPSS 1,5|01020333-PAGE");
    // Every role and variable of the default template got a choice, so no macro is left over.
    EXPECT_TRUE(made.unexpanded.isEmpty());
    EXPECT_EQ(made.group, 4);
}

TEST_F(ButtonMakerTest, VariablesRolesAndTheIcon) {
    const int left = addSwitch("Left switch", 1, 2, 3);
    addSwitch("Right switch", 1, 2, 4);
    ASSERT_EQ(left, 0);
    // The left switch at 1.2.3 gives entries 0 to 2 and the right one at 1.2.4 gives entries 3 to
    // 5. A command for a sub-item is the device address followed by the list item at the
    // sub-item's ordinal. For example, Off with entry 5 gives 01020437 and with entry 1 gives
    // 01020336.
    const struct {
        const char* what;
        QString definition;
        QList<int> devices;
        QStringList texts;
        QString line;
        QStringList unexpanded;
    } cases[] = {
        {"the icon inside a variable",
         "T:{ICON}61,,,,,,,,:{STRING_Title}",
         {},
         {"Icon {ICON}"},
         "0A61,,,,,,,,:Icon 0A",
         {}},
        {"each role with its own device, in the order of the roles",
         "Curtain:{ICON}00,{DEVICE_Open_COMMAND_Off}-{DEVICE_Close_COMMAND_Off},,,,,,,:{STRING_Title}",
         {5, 1},
         {"Blinds"},
         "0A00,01020437-01020336,,,,,,,:Blinds",
         {}},
        {"a role in other letter case stays a separate macro",
         "T:{ICON}61,{DEVICE_Relay_COMMAND_On},,,,,,,{DEVICE_relay_COMMAND_Off}:{STRING_Title}",
         {1},
         {"Lamp"},
         "0A61,01020334,,,,,,,{DEVICE_relay_COMMAND_Off}:Lamp",
         {"{DEVICE_relay_COMMAND_Off}"}},
        {"a variable in other letter case too; the first form counts",
         "T:{ICON}61,,,,,{STRING_Text},,,:{STRING_TEXT}{STRING_Other}",
         {},
         {"Day", "Night"},
         "0A61,,,,,Day,,,:{STRING_TEXT}Night",
         {"{STRING_TEXT}"}},
        {"a device entry has no values: they stay",
         "T:{ICON}61,,,,,,,,:{STRING_Title}|{DEVICE_Relay_ADDRESS}-CPST {DEVICE_Relay_VALUE_IsOn}",
         {0},
         {"Lamp"},
         "0A61,,,,,,,,:Lamp|010203-CPST {DEVICE_Relay_VALUE_IsOn}",
         {"{DEVICE_Relay_VALUE_IsOn}"}},
        {"a comma in the title",
         "T:{ICON}61,,,,,,,,:{STRING_Title}",
         {},
         {"Hall, left"},
         "0A61,,,,,,,,:Hall, left",
         {}},
    };
    for (const auto& c : cases) {
        // Each case passes its definition as the only type, hence type 0. The default icon 10
        // comes out as the hex pair 0A.
        const MadeButton made = make({c.definition}, request(0, c.devices, c.texts));
        ASSERT_TRUE(made.ok()) << c.what << ": " << made.problem.toStdString();
        EXPECT_EQ(made.line, c.line) << c.what;
        EXPECT_EQ(made.unexpanded, c.unexpanded) << c.what;
    }
}

TEST_F(ButtonMakerTest, NothingIsMadeFromDataThatDoesNotFit) {
    addSwitch("Switch", 1, 2, 3);
    addBoard("Ground", "Hall", "Board", 1, 2, 9); // entries 3 to 5: Relay B is 4
    const struct {
        const char* what;
        QStringList definitions;
        ButtonRequest request;
        QString problemStart;
    } cases[] = {
        {"a continuation line is missing",
         {"T:{ICON}00,,,,,,,,:{STRING_Title} -->", "U:x"},
         request(0, {}, {"A"}),
         ButtonTypes::InvalidData},
        {"the type is gone", {"note"}, request(0, {}, {"A"}), ButtonTypes::InvalidData},
        {"a comma in a field",
         {"T:{ICON}20,,,,,{STRING_Text},,,:{STRING_Title}"},
         request(0, {}, {"a,b", "Title"}),
         "The text of \"Text\""},
        {"a bar in the title",
         {"T:{ICON}00,,,,,,,,:{STRING_Title}"},
         request(0, {}, {"a|b"}),
         "The text of \"Title\""},
        {"the device's command item is not hex",
         {"T:{ICON}00,{DEVICE_R_COMMAND_Broken},,,,,,,:"},
         request(0, {4}, {}),
         "The definition of \"Ground::Hall::Board::Relay B\""},
    };
    // Every case must fail with no line made, and none of these failures is put down to a changed
    // device list.
    for (const auto& c : cases) {
        const MadeButton made = make(c.definitions, c.request);
        EXPECT_TRUE(made.problem.startsWith(c.problemStart)) << c.what << ": " << made.problem.toStdString();
        EXPECT_TRUE(made.line.isEmpty()) << c.what;
        EXPECT_FALSE(made.devicesOutdated) << c.what;
    }
    // A lone line marked as continued gives the whole fixed message for invalid type data.
    EXPECT_EQ(make({"T:a -->"}, request(0, {}, {})).problem, "Button type data is not valid.");
}

// The tab has rows for 8 roles and 10 variables: a type with more is made
// from the rows there are, and the macros of the others stay in the line.
TEST_F(ButtonMakerTest, RolesAndVariablesBeyondTheRowsKeepTheirMacros) {
    addSwitch("Switch", 1, 2, 3); // entries 0 to 2
    // Nine role macros (R0 to R8) and eleven variables (V0 to V10) each exceed the tab's rows by
    // one, so R8 and V10 are the ones left unexpanded.
    QString definition = "T:{ICON}00,";
    for (int i = 0; i < 9; ++i)
        definition += QString("{DEVICE_R%1_ADDRESS}").arg(i);
    definition += ",,,,,,,,:";
    for (int i = 0; i < 11; ++i)
        definition += QString("{STRING_V%1}").arg(i);
    // As the tab asks: a device per shown role row, a text per shown variable row.
    const MadeButton made = make({definition}, request(0, QList<int>(8, 1), QStringList(10, "x")));
    ASSERT_TRUE(made.ok()) << made.problem.toStdString();
    // All eight shown roles take entry 1, the switch's Left sub-item at 1.2.3, so each address
    // macro becomes 010203.
    EXPECT_EQ(made.line, "0A00," + QString("010203").repeated(8) +
                             "{DEVICE_R8_ADDRESS},,,,,,,,:" + QString("x").repeated(10) + "{STRING_V10}");
    EXPECT_EQ(made.unexpanded, QStringList({"{DEVICE_R8_ADDRESS}", "{STRING_V10}"}));
    EXPECT_EQ(made.rolesBeyondRows, QStringList{"R8"});
    EXPECT_EQ(made.variablesBeyondRows, QStringList{"V10"});

    // More devices and texts than rows are not looked at.
    const MadeButton more = make({definition}, request(0, QList<int>(9, 2), QStringList(11, "y")));
    ASSERT_TRUE(more.ok()) << more.problem.toStdString();
    EXPECT_TRUE(more.line.contains("{DEVICE_R8_ADDRESS}"));
    EXPECT_TRUE(more.line.endsWith("{STRING_V10}"));
}

TEST_F(ButtonMakerTest, ADeviceDeletedSinceTheListWasMadeMakesNothing) {
    addSwitch("Switch", 1, 2, 3);
    list = choices();
    // The list still points at an entry the project no longer has. make reports this as outdated
    // and names the entry.
    project.removeDevice(0);
    const MadeButton made =
        ButtonMaker::make(project, list, {"T:{ICON}00,{DEVICE_R_ADDRESS},,,,,,,:"}, request(0, {1}, {}));
    EXPECT_FALSE(made.ok());
    EXPECT_TRUE(made.devicesOutdated);
    EXPECT_TRUE(made.problem.contains("Ground::Hall::Switch::Left")) << made.problem.toStdString();
}

TEST(ButtonMaker, TheLineGoesLastIntoItsGroupsBlock) {
    RawScript script = RawScript::fromText("about\r\ngroups\r\nLights\r\n0561,,,,,,,,:A\r\nendlights\r\n");
    // Group 4 already has its Lights block and group 2 has none. The result is the index of the
    // inserted line: Heaters opens at 5, so H1 lands at 6 and H2 at 7 before EndHeaters, and L2
    // takes 4, pushing endlights down.
    const int heating = 2, lights = 4;
    // A group without its block gets it at the end.
    EXPECT_EQ(ButtonMaker::insertIntoGroup(script, heating, "H1"), 6);
    EXPECT_EQ(ButtonMaker::insertIntoGroup(script, heating, "H2"), 7);
    // An end line in other letter case still ends the block.
    EXPECT_EQ(ButtonMaker::insertIntoGroup(script, lights, "L2"), 4);
    EXPECT_EQ(script.lines(), QStringList({"about", "groups", "Lights", "0561,,,,,,,,:A", "L2", "endlights",
                                           "Heaters", "H1", "H2", "EndHeaters"}));
    EXPECT_TRUE(script.text().endsWith("EndHeaters\r\n"));
}

TEST(ButtonMaker, GenerateNeedsEveryShownChoice) {
    const ButtonRequest full = request(0, {1, 2}, {"a", "b"});
    // The two counts are the shown role rows and variable rows, and choices past them are ignored,
    // so (0, 0) is ready. A shown row with device -1 or an empty text is not ready.
    EXPECT_TRUE(ButtonMaker::ready(full, 2, 2));
    EXPECT_TRUE(ButtonMaker::ready(full, 0, 0));
    EXPECT_FALSE(ButtonMaker::ready(full, 3, 2));
    EXPECT_FALSE(ButtonMaker::ready(full, 2, 3));
    EXPECT_FALSE(ButtonMaker::ready(request(0, {1, -1}, {"a", "b"}), 2, 2));
    EXPECT_FALSE(ButtonMaker::ready(request(0, {1, 2}, {"a", ""}), 2, 2));
    EXPECT_FALSE(ButtonMaker::ready(request(0, {}, {}, -1), 0, 0)) << "no icon";
    EXPECT_FALSE(ButtonMaker::ready(request(0, {}, {}, 10, -1), 0, 0)) << "no group";
    EXPECT_FALSE(ButtonMaker::ready(request(-1, {}, {}), 0, 0)) << "no type";
}

TEST_F(ButtonMakerTest, TheMakerStartsWithTheDefaultsAndMarksTheProjectWhenItInserts) {
    AppSettings settings;
    FakeSettingsStore store;
    UiMaker maker(project, settings, store);
    // A new maker's type definitions start as the default button types.
    EXPECT_EQ(maker.definitions().lines(), defaultButtonTypes());
    addSwitch("Switch", 1, 2, 3);
    // The choices are rebuilt after the switch is added, so entry 1 is its Left sub-item.
    maker.rebuildDeviceChoices(names, NameOptions{});
    maker.definitions().setLines({"Lamp:{ICON}61,{DEVICE_Relay_COMMAND_On},,,,,,,:{STRING_Title}"});
    project.clearModified();
    // Icon 98 is written as 62 and group 2 selects the heaters block. Making the button alone
    // leaves the project unmodified.
    const MadeButton made = maker.makeButton(request(0, {1}, {"Porch"}, 98, 2));
    ASSERT_TRUE(made.ok());
    EXPECT_FALSE(project.isModified());
    // The default script's first two lines stay ahead, so the new heaters block opens at index 2
    // and the button line goes to 3.
    EXPECT_EQ(maker.insertButton(made), 3);
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(maker.script().lines().mid(2),
              QStringList({"Heaters", "6261,01020334,,,,,,,:Porch", "EndHeaters"}));
}
