/*
 * Exports short scripts through exportUid in each output format and checks the UTF-8 bytes and the
 * lines they make. The fixture's lines() runs the export, keeps the result in last for macro
 * checks, verifies what every format shares and returns the lines. section() then cuts out one
 * block, such as the Execute and Listen sections that the export builds from the pieces of button
 * lines. The tests cover headers, the group pass that splits button lines, pages, the add-get
 * option, hardware lines, remotes and macros left unexpanded.
 */
#include "panelui/MakerFixture.h"
#include "panelui/export/UidExport.h"
#include "panelui/script/RawScript.h"

#include <gtest/gtest.h>

namespace {

// Used as the script's first line, which every format writes unchanged after its header.
const QString About = "Contact#Company";
const QString AllTiles = "LgtDorHtgClgCrtIrgOtrRmsSnsSftMscWF1RC1ScnPhn";

// project and addLamp come from MakerFixture, and its project is passed to every export.
class UidExportTest : public MakerFixture {
protected:
    // The file's lines, after checking the bytes every format shares: the
    // byte-order mark, UTF-8, CR LF after every line and no other break.
    QStringList lines(const QStringList& script, UidFormat format, bool addGet = false,
                      quint32 groups = 861) {
        // The lines are joined with CR LF to make the script text. The result is kept in last so
        // tests can inspect its bytes and macros after the call.
        last = exportUid(RawScript::fromText(script.join("\r\n")), project, {format, addGet, groups});
        const QByteArray& bytes = last.bytes;
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // mid(3) drops the three-byte mark before decoding.
        const QString text = QString::fromUtf8(bytes.mid(3));
        // Equal counts of CR LF, LF and CR mean every break is a full CR LF pair, with no lone CR
        // or LF.
        EXPECT_EQ(text.count("\r\n"), text.count('\n'));
        EXPECT_EQ(text.count("\r\n"), text.count('\r'));
        QStringList out = text.split("\r\n");
        // Splitting text that ends in CR LF leaves an empty last element. Removing it keeps only
        // real lines, so a format that writes a blank last line still shows it as a final "".
        out.removeLast(); // after the last CR LF
        return out;
    }
    // phone merges pages into one and panel keeps them, as the page tests show.
    QStringList phone(const QStringList& script) { return lines(script, UidFormat::VelmoraFirstRemote); }
    QStringList panel(const QStringList& script) { return lines(script, UidFormat::Lumeno44); }

    // The lines between `start` and its end line.
    static QStringList section(const QStringList& file, const QString& name) {
        // indexOf matches whole lines exactly. A missing start or end, or an end before the start,
        // gives an empty list, which is also what a file without an Execute section gives.
        const qsizetype from = file.indexOf(name);
        const qsizetype to = file.indexOf("End" + name);
        if (from < 0 || to < from)
            return {};
        return file.mid(from + 1, to - from - 1);
    }

    // Export of the latest lines() call.
    UidExport last;
};

} // namespace

TEST_F(UidExportTest, HeaderAndBytesOfEveryFormat) {
    const QStringList script{About, "Lgt"};
    // The raw format writes the script lines alone. The others add a header line before them and a
    // blank line at the end.
    EXPECT_EQ(lines(script, UidFormat::Raw), script);
    EXPECT_EQ(lines(script, UidFormat::Lumeno44), QStringList({"tessivo Lumeno44UI", About, "Lgt", ""}));
    EXPECT_EQ(lines(script, UidFormat::VelmoraFirstRemote),
              QStringList({"tessivo 1PageUID1", About, "Lgt", ""}));
    EXPECT_EQ(lines(script, UidFormat::VelmoraSecondRemote),
              QStringList({"tessivo 1PageUID1", About, "Lgt", ""}));
    // The exact bytes of the start of a file.
    EXPECT_TRUE(last.bytes.startsWith("\xEF\xBB\xBFtessivo 1PageUID1\r\nContact#Company\r\nLgt\r\n\r\n"));
    // 3 for the mark, 19 for the header with CR LF, 17 for About with CR LF, 5 for "Lgt" with CR
    // LF and 2 for the blank line. Nothing else follows when there are no blocks.
    EXPECT_EQ(last.bytes.size(), 3 + 19 + 17 + 5 + 2);
}

TEST_F(UidExportTest, ScriptOfFewerThanTwoLines) {
    // Missing About and groups lines are written empty, so the header layout holds.
    EXPECT_EQ(phone({}), QStringList({"tessivo 1PageUID1", "", "", ""}));
    EXPECT_EQ(panel({"About only"}), QStringList({"tessivo Lumeno44UI", "About only", "", ""}));
}

TEST_F(UidExportTest, TextOutsideLatin1IsWrittenAsUtf8) {
    const QStringList file =
        phone({"Zoë – Ōsaka 客厅", "Lgt", "Lights", "61,A,,G,,,,,M:Salle à manger", "EndLights"});
    EXPECT_EQ(file[1], "Zoë – Ōsaka 客厅");
    EXPECT_EQ(file[4], "61,A,,G,,,,,M:Salle à manger");
    // No character was replaced by "?". The script has no listen rules, whose lines would start
    // with question marks.
    EXPECT_FALSE(last.bytes.contains('?'));
}

TEST_F(UidExportTest, GroupPassSplitsButtonLines) {
    const QStringList file = phone({
        About,
        "Lgt",
        ">AmplifierRelay:x", // a hardware line outside the blocks is no button
        "Lights",
        "61,AABBCC01,,AABBCC02,,,,,AABBCC01:Hall|AABBCC02-PAGE",
        "61,B,,,,,,,:Plain", // no "|": a display part and nothing else
        "61,C,,,,,,,:Kitchen|AABBCC83-CPSS 01,02|<Var>-SHSV 1|ddeeff12-PAGE|NODASHRULE",
        "ab", // shorter than four characters: skipped, no button index
        "EndLights",
    });
    // Each button line keeps only what comes before its first "|". The hardware line is gone,
    // since there is no "Msc" on the groups line.
    EXPECT_EQ(file.mid(3, 5), QStringList({"Lights", "61,AABBCC01,,AABBCC02,,,,,AABBCC01:Hall",
                                           "61,B,,,,,,,:Plain", "61,C,,,,,,,:Kitchen", "EndLights"}));
    // The -PAGE pieces of the group's buttons appear in the order met, upper-cased, without
    // "-PAGE" and each followed by DELAY250, so "ddeeff12" becomes "DDEEFF12".
    EXPECT_EQ(section(file, "Execute"), QStringList({"GetAllLightsP0:AABBCC02-DELAY250-DDEEFF12-DELAY250"}));
    // Each rule gets its page, button name and index, here 0 and lightsBtn2 for button C. The
    // expected lines place them at the index of the first "-" plus six, which for "NODASHRULE",
    // having no "-", is after its fifth character. A rule starting with "<" gets MYADDR in front
    // and nothing inserted.
    EXPECT_EQ(section(file, "Listen"), QStringList({"??????AABBCC83-CPSS 0,lightsBtn2,01,02",
                                                    "MYADDR<Var>-SHSV 1", "??????NODAS0,lightsBtn2,HRULE"}));
    EXPECT_EQ(file.last(), "");
}

TEST_F(UidExportTest, EveryGroupNamesItsButtonsAndRefreshEntries) {
    const struct {
        const char* start;
        const char* tile;
        const char* refresh;
        const char* first;
        const char* later;
    } groups[] = {
        {"Lights", "Lgt", "GetAllLights", "lightsBtn", "lightsBtn"},
        {"Sensors", "Sns", "GetAllSensors", "sensorBtn", "sensorBtn"},
        {"Irrigations", "Irg", "GetAllIrrigations", "irrignBtn", "irrignBtn"},
        {"Doors", "Dor", "GetAllDoors", "doorssBtn", "doorssBtn"},
        {"Curtains", "Crt", "GetAllCurtains", "curtanBtn", "curtanBtn"},
        {"Heaters", "Htg", "GetAllHeaters", "heaterBtn", "heaterTmp"},
        {"Coolers", "Clg", "GetAllCoolers", "coolerBtn", "coolerTmp"},
        {"Others", "Otr", "GetAllOthers", "othersBtn", "othersBtn"},
        {"Rooms", "Rms", "GetAllRooms", "roomssBtn", "roomssBtn"},
        {"Safety", "Sft", "GetAllSafeties", "safetyBtn", "safetyBtn"},
    };
    // Heaters and Coolers name a button's first rule with "Btn" and its later rules with "Tmp".
    // Every other group uses one name for all of them.
    for (const auto& g : groups) {
        const QString start = g.start;
        const QStringList file =
            phone({About, g.tile, start, "61,A,,,,,,,:T|AABBCC0102-PAGE|X1-RULE a|X2-RULE b|X3-RULE c",
                   "End" + start});
        EXPECT_EQ(file.mid(3, 3), QStringList({start, "61,A,,,,,,,:T", "End" + start})) << g.start;
        EXPECT_EQ(section(file, "Execute"), QStringList({QString(g.refresh) + "P0:AABBCC0102-DELAY250"}))
            << g.start;
        const QString first = g.first, later = g.later;
        EXPECT_EQ(section(file, "Listen"),
                  QStringList({"??????X1-RULE 0," + first + "0,a", "??????X2-RULE 0," + later + "0,b",
                               "??????X3-RULE 0," + later + "0,c"}))
            << g.start;
    }
}

TEST_F(UidExportTest, BlockWhoseTileCodeIsMissingIsLeftOutWhole) {
    const QStringList file = phone({About, "Dor", "Lights", "61,A,,G1,,,,,:T|R1-RULE 1", "EndLights", "Doors",
                                    "61,B,,G2,,,,,:U|R2-RULE 2", "EndDoors"});
    // Lights is dropped with its rule because "Lgt" is not on the groups line. With no -PAGE
    // pieces there is no Execute section at all, only Listen.
    EXPECT_EQ(file.mid(3), QStringList({"Doors", "61,B,,G2,,,,,:U", "EndDoors", "Listen",
                                        "??????R2-RULE 0,doorssBtn0,2", "EndListen", ""}));
}

TEST_F(UidExportTest, TwoPagesInPhoneAndPanelFormats) {
    const QStringList script{About,
                             "Lgt",
                             "Lights",
                             "61,A,,,,,,,:A|AAAAAA01-PAGE|R-RULE a",
                             "PAGE",
                             "61,B,,,,,,,:B|BBBBBB01-PAGE|R-RULE b",
                             "61,C,,,,,,,:C|R-RULE c",
                             "EndLights"};
    // The phone has one page: one refresh entry, button indexes run on.
    const QStringList onePage = phone(script);
    // The PAGE line is dropped, and C is button 2 counted across both pages.
    EXPECT_EQ(onePage.mid(3, 5),
              QStringList({"Lights", "61,A,,,,,,,:A", "61,B,,,,,,,:B", "61,C,,,,,,,:C", "EndLights"}));
    EXPECT_EQ(section(onePage, "Execute"),
              QStringList({"GetAllLightsP0:AAAAAA01-DELAY250-BBBBBB01-DELAY250"}));
    EXPECT_EQ(section(onePage, "Listen"),
              QStringList({"??????R-RULE 0,lightsBtn0,a", "??????R-RULE 0,lightsBtn1,b",
                           "??????R-RULE 0,lightsBtn2,c"}));
    // The panel keeps the pages: an entry per page, indexes restart.
    const QStringList pages = panel(script);
    EXPECT_EQ(pages.mid(3, 6), QStringList({"Lights", "61,A,,,,,,,:A", "PAGE", "61,B,,,,,,,:B",
                                            "61,C,,,,,,,:C", "EndLights"}));
    // There is one refresh entry per page, P0 and P1. Listen gives the page first, and button
    // indexes start over at 0 on page 1.
    EXPECT_EQ(section(pages, "Execute"),
              QStringList({"GetAllLightsP0:AAAAAA01-DELAY250", "GetAllLightsP1:BBBBBB01-DELAY250"}));
    EXPECT_EQ(section(pages, "Listen"),
              QStringList({"??????R-RULE 0,lightsBtn0,a", "??????R-RULE 1,lightsBtn0,b",
                           "??????R-RULE 1,lightsBtn1,c"}));
}

TEST_F(UidExportTest, OneGetCommandOnTwoButtonsIsRefreshedOnce) {
    const QStringList file =
        phone({About, "LgtRms", "Lights", "61,A,,,,,,,:A|aabbcc12-PAGE", "61,B,,,,,,,:B|AABBCC12-PAGE",
               "EndLights", "Rooms", "61,C,,,,,,,:C|AABBCC12-PAGE", "EndRooms"});
    // aabbcc12 and AABBCC12 count as one command within Lights, but Rooms still gets its own
    // entry.
    EXPECT_EQ(section(file, "Execute"),
              QStringList({"GetAllLightsP0:AABBCC12-DELAY250", "GetAllRoomsP0:AABBCC12-DELAY250"}));
}

TEST_F(UidExportTest, AddGetReachesTheTickedGroupsOnly) {
    const char* starts[] = {"Rooms",    "Sensors", "Heaters",     "Coolers", "Lights",
                            "Curtains", "Doors",   "Irrigations", "Others",  "Safety"};
    QStringList script{About, "RmsSnsHtgClgLgtCrtDorIrgOtrSft"};
    for (const char* start : starts)
        script << start << "61,A,,G,,,,,M:T" << QString("End") + start;
    const QString joined = "61,A,,G,,,,,M-G:T";
    // 861: Rooms, Heaters, Coolers, Lights, Doors, Others and Safety.
    const bool ticked[] = {true, false, true, true, true, false, true, false, true, true};
    for (const bool on : {true, false}) {
        const QStringList file = lines(script, UidFormat::VelmoraFirstRemote, on, 861);
        for (int g = 0; g < 10; ++g)
            EXPECT_EQ(file[3 + 3 * g + 1], on && ticked[g] ? joined : "61,A,,G,,,,,M:T") << starts[g] << on;
    }
    // The option changes display parts only.
    EXPECT_TRUE(section(lines(script, UidFormat::Lumeno44, true, 0x3FF), "Execute").isEmpty());
}

TEST_F(UidExportTest, BlockWordsIgnoreLetterCase) {
    const QStringList file = panel(
        {About, "LgtRC1", "lights", "61,A,,,,,,,:T|R-RULE a", "ENDLIGHTS", "remote1", "Event", "endremote1"});
    // Block words are written back as Lights, EndLights, Remote1 and EndRemote1, whatever case
    // they were typed in.
    EXPECT_EQ(file.mid(3, 6),
              QStringList({"Lights", "61,A,,,,,,,:T", "EndLights", "Remote1", "Event", "EndRemote1"}));
}

TEST_F(UidExportTest, BlockWithoutItsEndWord) {
    // Before another block it ends there; at the end of the script it ends
    // with the script. Either way it is closed and its page refreshed.
    const QStringList file = phone(
        {About, "LgtDor", "Lights", "61,A,,,,,,,:A|AAAAAA01-PAGE", "Doors", "61,B,,,,,,,:B|BBBBBB01-PAGE"});
    EXPECT_EQ(file.mid(3, 6),
              QStringList({"Lights", "61,A,,,,,,,:A", "EndLights", "Doors", "61,B,,,,,,,:B", "EndDoors"}));
    EXPECT_EQ(section(file, "Execute"),
              QStringList({"GetAllLightsP0:AAAAAA01-DELAY250", "GetAllDoorsP0:BBBBBB01-DELAY250"}));
}

TEST_F(UidExportTest, MusicPlayerWithAndWithoutAmplifier) {
    const QString player = ">MusicPlayer:AABB01";
    const QString amplifier = ">AmplifierRelay:CCDD0A01|CCDD0C01|CCDD85-RLST 01";
    const QStringList both = phone({About, "Msc", amplifier, player});
    const QStringList execute = section(both, "Execute");
    // Entries 0 and 1 use the amplifier's first two addresses, and the other checked entries start
    // with the player's address.
    ASSERT_EQ(execute.size(), 19);
    EXPECT_EQ(execute.mid(0, 3), QStringList({"SpeakersSwitchOnOffAuto:CCDD0A01-DELAY250",
                                              "SpeakersGetState:CCDD0C01-DELAY250", "MPlayerPlay:AABB0114"}));
    EXPECT_EQ(execute[8], "MPlayerNextList:AABB011a");
    EXPECT_EQ(execute[14], "MPlayerGetAllState:AABB011e-DELAY250-CCDD0C01-DELAY250-AABB0120-DELAY250");
    EXPECT_EQ(execute[18], "MPlayerNextListAndGet:AABB011a-DELAY250-AABB011e-DELAY250");
    // The amplifier's "CCDD85-RLST 01" rule gets "0,playSpeakers," inserted where button rules get
    // their place.
    EXPECT_EQ(section(both, "Listen"), QStringList({"??????CCDD85-RLST 0,playSpeakers,01",
                                                    "??????AABB019e-SPLN [0]", "??????AABB01a0-SVBP [0]"}));

    const QStringList alone = phone({About, "Msc", player});
    // Without the amplifier, its get-state address is left empty, leaving "--" between two delays.
    EXPECT_TRUE(
        section(alone, "Execute").contains("MPlayerGetAllState:AABB011e-DELAY250--AABB0120-DELAY250"));
    // Without "Msc" on the groups line, or on the groups line itself, nothing.
    EXPECT_EQ(phone({About, "Lgt", amplifier, player}).size(), 4);
    EXPECT_EQ(phone({">MusicPlayer:AABB01", "Msc"}).size(), 4);
}

TEST_F(UidExportTest, WifiAndGsmFindTheirDeviceId) {
    const int lamp = addLamp("G", "S", "Module", 0x0A, 0x0B, 0x0C);
    // The last three addLamp arguments match the 0A0B0C written on the module lines. The lamp's
    // active ID 12 34 AB CD is what WiFiResetPasswords and GSMSetActivity carry.
    project.setActiveDeviceId(lamp, {0x12, 0x34, 0xAB, 0xCD});
    const QStringList known =
        phone({About, "WF1Phn", ">WiFiModule:0A0B0C", ">GSMModule:0A0B0C|FFEEDDCCBBAA"});
    // The GSM line's field after "|" goes into GSMSetActivity, just before the placeholder.
    EXPECT_EQ(
        section(known, "Execute"),
        QStringList({"WiFiGetInfo:0A0B0C7a-DELAY250-0A0B0C79-DELAY250", "WiFiRestart:0A0B0C04",
                     "WiFiResetPasswords:0A1E5N4f74509555NMMF",
                     "GSMGetInfo:0A0B0C3e-DELAY250-0A0B0C24-DELAY250", "GSMRestart:0A0B0C04",
                     "GSMStopCalling:0A0B0C21", "GSMSetActivity:0A0B0C41FFEEDDCCBBAA<GSMActivityByte>"}));
    EXPECT_EQ(section(known, "Listen"), QStringList({"??????0A0B0Cf9-RWMA [0],[1],[2],[3],[4],[5],[6]",
                                                     "??????0A0B0Cfa-RWIA [0],[1],[2],[3],[4]",
                                                     "??????0A0B0Ca4-RGIn ", "??????0A0B0Cbe-RGAc "}));
    const QStringList unknown = phone({About, "WF1", ">WiFiModule:010203"});
    // With no device at 010203, the ID is written as zeros.
    EXPECT_TRUE(section(unknown, "Execute").contains("WiFiResetPasswords:0102037b000000000000"));
}

// The device of a line without an ID is found as the tree's address lookup
// finds it: hex pairs in either letter case, the address written as typed.
TEST_F(UidExportTest, WifiAndGsmFindTheirDeviceInEitherLetterCase) {
    const int lamp = addLamp("G", "S", "Module", 0x0A, 0x0B, 0x0C);
    project.setActiveDeviceId(lamp, {0x12, 0x34, 0xAB, 0xCD});
    const QStringList file = phone({About, "WF1Phn", ">WiFiModule:0a0b0c", ">GSMModule:0A0b0C"});
    const QStringList execute = section(file, "Execute");
    // The ID is found, yet the address in each command keeps the letter case it was typed in.
    EXPECT_TRUE(execute.contains("WiFiResetPasswords:0a0q0h4i57070213NEBP"))
        << execute.join('\n').toStdString();
    EXPECT_TRUE(execute.contains("GSMSetActivity:0A0b0C4100001234ABCD<GSMActivityByte>"))
        << execute.join('\n').toStdString();
}

TEST_F(UidExportTest, RemoteControlsAndTheirBlockPerFormat) {
    const QStringList script{About,
                             "RC1Scn",
                             ">RemoteControl1:AA0001",
                             ">RemoteControl1+:BB0002",
                             ">ScenarioEditor:CC0003",
                             "Remote1",
                             "First",
                             "PAGE",
                             "Second",
                             "PAGE",
                             "Third",
                             "EndRemote1"};
    // The panel format keeps every page and both remotes, as P0 and P1 with listen indexes 0 and
    // 1. The first-remote format keeps only the first page and the RemoteControl1 device. The
    // second-remote format keeps the pages after the first PAGE and the RemoteControl1+ device,
    // renumbered P0.
    const struct {
        UidFormat format;
        QStringList block;
        QStringList execute;
        QStringList listen;
    } cases[] = {
        {UidFormat::Lumeno44,
         {"Remote1", "First", "PAGE", "Second", "PAGE", "Third", "EndRemote1"},
         {"GetRemote1ButtonsP0:AA000128-DELAY250-AA000128-DELAY250",
          "SetRemote1ButtonsP0:AA00011e<RC1ButtonIndex><RC1EventIndex>",
          "GetRemote1ButtonsP1:BB000228-DELAY250-BB000228-DELAY250",
          "SetRemote1ButtonsP1:BB00021e<RC1ButtonIndex><RC1EventIndex>",
          "ActivateScenario:CC000328<ScenarioToActivate>"},
         {"??????AA0001a8-SR1B 0", "??????BB0002a8-SR1B 1"}},
        {UidFormat::VelmoraFirstRemote,
         {"Remote1", "First", "EndRemote1"},
         {"GetRemote1ButtonsP0:AA000128-DELAY250-AA000128-DELAY250",
          "SetRemote1ButtonsP0:AA00011e<RC1ButtonIndex><RC1EventIndex>",
          "ActivateScenario:CC000328<ScenarioToActivate>"},
         {"??????AA0001a8-SR1B 0"}},
        {UidFormat::VelmoraSecondRemote,
         {"Remote1", "Second", "PAGE", "Third", "EndRemote1"},
         {"GetRemote1ButtonsP0:BB000228-DELAY250-BB000228-DELAY250",
          "SetRemote1ButtonsP0:BB00021e<RC1ButtonIndex><RC1EventIndex>",
          "ActivateScenario:CC000328<ScenarioToActivate>"},
         {"??????BB0002a8-SR1B 0"}},
    };
    for (const auto& c : cases) {
        const QStringList file = lines(script, c.format);
        EXPECT_EQ(file.mid(3, c.block.size()), c.block) << int(c.format);
        EXPECT_EQ(section(file, "Execute"), c.execute) << int(c.format);
        EXPECT_EQ(section(file, "Listen"), c.listen) << int(c.format);
    }
    // The second remote without a "PAGE": an empty block.
    const QStringList single =
        lines({About, "RC1", "Remote1", "Only", "EndRemote1"}, UidFormat::VelmoraSecondRemote);
    // With a single page nothing follows a PAGE, so only the block's start and end lines remain.
    EXPECT_EQ(single.mid(3), QStringList({"Remote1", "EndRemote1", ""}));
}

TEST_F(UidExportTest, UnexpandedMacrosAreListedAndWrittenAsTheyStand) {
    const QStringList file =
        phone({About, "LgtWF1", ">WiFiModule:{DEVICE_ADDRESS}", "Lights",
               "61,{DEVICE_ID},,,,,,,:{STRING_Name}|x", "61,A,,,,,,,:{not a macro}", "EndLights"});
    // Macros stay in the line as typed, and only the part before "|" is kept, as for every button
    // line.
    EXPECT_EQ(file[4], "61,{DEVICE_ID},,,,,,,:{STRING_Name}");
    EXPECT_EQ(last.macros.found(),
              QStringList({"line 3: {DEVICE_ADDRESS}", "line 5: {DEVICE_ID}", "line 5: {STRING_Name}"}));
    EXPECT_TRUE(last.macros.warning().contains("line 5: {STRING_Name}"));
    // A default-constructed list gives no warning.
    EXPECT_TRUE(UnexpandedMacros().warning().isEmpty());
}
