/*
 * Tests of UiMaker, which holds the project's raw UI script and changes it through its commands.
 * LoadDefaults resets the script to the about and groups lines remembered in the settings store
 * fcui, or to the defaults. It also reads button type definitions from FCUI_Def.txt, which the
 * fixture places beside the Devices folder. The tests check which commands mark the project
 * modified, and that no command lets the script pass RawUiScriptBound; a command that would is not
 * done, and scriptTooLong is emitted.
 */
#include "panelui/MakerFixture.h"

#include "editor/FakeSettingsStore.h"
#include "editor/project/ProjectTextBounds.h"
#include "editor/settings/AppSettings.h"
#include "panelui/maker/UiMaker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ScriptLayout;

namespace {

class UiMakerTest : public MakerFixture {
protected:
    // The Devices folder inside the temporary folder becomes the store's devices folder, so
    // defaultsFile resolves inside the temporary folder too.
    void SetUp() override {
        MakerFixture::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath("Devices"));
        project.store().setDevicesDir(dir.filePath("Devices") + "/");
    }

    // The bytes are written as given, CR LF line ends included.
    void writeDefaults(const QByteArray& bytes) {
        QFile f(dir.filePath("FCUI_Def.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QStringList lines() const { return maker.script().lines(); }

    QTemporaryDir dir;
    AppSettings settings;
    FakeSettingsStore fcui;
    // Members are built in declaration order, so project, settings and fcui exist before maker
    // takes them.
    UiMaker maker{project, settings, fcui};
};

} // namespace

TEST_F(UiMakerTest, ResetWithAndWithoutRememberedLines) {
    // A six-letter group code padded with 78 spaces, 84 characters in all.
    const QString groups = "RmsLgt" + QString(78, QLatin1Char(' '));
    const struct {
        const char* what;
        QMap<QString, FakeSettingsStore::Value> stored;
        QStringList expected;
    } cases[] = {
        {"nothing stored", {}, {DefaultAbout, DefaultGroups}},
        {"other settings only", {{"IP", QString("10.0.0.1")}}, {DefaultAbout, DefaultGroups}},
        {"both", {{"FCUI/About", QString("Call#Acme")}, {"FCUI/Groups", groups}}, {"Call#Acme", groups}},
        {"groups without about", {{"FCUI/Groups", groups}}, {"", groups}},
        {"about not a text ends the reading",
         {{"FCUI/About", 5}, {"FCUI/Groups", groups}},
         {DefaultAbout, DefaultGroups}},
        {"groups not a text",
         {{"FCUI/About", QString("Call#Acme")}, {"FCUI/Groups", 5}},
         {"Call#Acme", DefaultGroups}},
    };
    for (const auto& c : cases) {
        project.setRawUiScript("old\r\nlines\r\nLights\r\n");
        project.clearModified();
        fcui.values = c.stored;
        EXPECT_EQ(maker.LoadDefaults(), QStringList()) << c.what;
        EXPECT_EQ(lines(), c.expected) << c.what;
        // A reset replaces the old script yet leaves the project unmodified.
        EXPECT_FALSE(project.isModified()) << c.what;
    }
    fcui.values.clear();
    maker.LoadDefaults();
    // The raw text is the two lines, each followed by CR LF.
    EXPECT_EQ(project.rawUiScript(), DefaultAbout + "\r\n" + DefaultGroups + "\r\n");
}

TEST_F(UiMakerTest, RememberStoresTheHeaderLinesForLaterResets) {
    maker.LoadDefaults();
    // setAbout joins its two parts with "#" on the about line, and Remember stores that line and
    // the groups line.
    maker.setAbout("Call 555", "Acme");
    EXPECT_TRUE(maker.Remember());
    EXPECT_EQ(std::get<QString>(fcui.values["FCUI/About"]), "Call 555#Acme");
    EXPECT_EQ(std::get<QString>(fcui.values["FCUI/Groups"]), DefaultGroups);
    project.setRawUiScript({});
    maker.LoadDefaults();
    EXPECT_EQ(lines(), QStringList({"Call 555#Acme", DefaultGroups}));
    fcui.writable = false;
    // When the store cannot be written, Remember reports false.
    EXPECT_FALSE(maker.Remember());
}

TEST_F(UiMakerTest, ResetReadsTheDefaultButtonTypesWhenThere) {
    maker.definitions().setLines({"Mine:x"});
    EXPECT_EQ(maker.defaultsFile(), QDir::cleanPath(dir.filePath("FCUI_Def.txt")));
    EXPECT_EQ(maker.LoadDefaults(), QStringList());
    // With no defaults file, LoadDefaults keeps the earlier definitions.
    EXPECT_EQ(maker.definitions().lines(), QStringList{"Mine:x"}) << "no file: the types stay";

    writeDefaults("A:1\r\nB:2\r\n");
    EXPECT_EQ(maker.LoadDefaults(), QStringList());
    EXPECT_EQ(maker.definitions().lines(), QStringList({"A:1", "B:2"}));

    // A file that cannot be read: a message, the types stay, the reset completes.
    ASSERT_TRUE(QFile::remove(dir.filePath("FCUI_Def.txt")));
    // A folder with the file's name makes reading fail, which gives one message naming the file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("FCUI_Def.txt"));
    project.setRawUiScript("old");
    const QStringList messages = maker.LoadDefaults();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("FCUI_Def.txt"));
    EXPECT_EQ(maker.definitions().lines(), QStringList({"A:1", "B:2"}));
    EXPECT_EQ(lines(), QStringList({DefaultAbout, DefaultGroups}));
}

TEST_F(UiMakerTest, AddGetChecksFollowTheSetting) {
    settings.AutoAddGet = 861;
    maker.LoadDefaults();
    // 861 is taken as it stands; -1 gives 0x3FF, the low ten bits set. setAddGetChecks writes its
    // value back to the setting.
    EXPECT_EQ(maker.addGetChecks(), 861u);
    settings.AutoAddGet = -1;
    maker.LoadDefaults();
    EXPECT_EQ(maker.addGetChecks(), 0x3FFu);
    maker.setAddGetChecks(0x11);
    EXPECT_EQ(settings.AutoAddGet, 0x11);
}

TEST_F(UiMakerTest, BasicInformationRebuildsShortLowerCaseGroups) {
    maker.LoadDefaults();
    RawScript s = maker.script();
    s.replace(GroupsLine, "lgtdor");
    project.setRawUiScript(s.text());
    project.clearModified();
    // What the tab does when shown: the tiles from line 1, then line 1 again.
    maker.setTiles(tilesFromGroupsLine(maker.script().line(GroupsLine)));
    EXPECT_EQ(maker.script().line(GroupsLine), "LgtDor" + QString(78, QLatin1Char(' ')));
    EXPECT_TRUE(project.isModified());
    // Unchanged, it marks nothing.
    project.clearModified();
    maker.setTiles(tilesFromGroupsLine(maker.script().line(GroupsLine)));
    EXPECT_FALSE(project.isModified());
}

TEST_F(UiMakerTest, CommandsMarkTheProjectModified) {
    addLamp("G", "S", "Lamp", 1, 2, 3);
    maker.LoadDefaults();
    maker.rebuildDeviceChoices(names, NameOptions{});
    project.clearModified();
    EXPECT_EQ(maker.chooseHardware(HardwareSlots::RemoteControl1, 0), "");
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(maker.hardwareChoices()[HardwareSlots::RemoteControl1], 0);

    project.clearModified();
    // Clearing RemoteControl2 marks the project even with no line to remove; clearing
    // RemoteControl1 marks it only when a line goes away.
    maker.clearHardware(HardwareSlots::RemoteControl2); // no line: still marked
    EXPECT_TRUE(project.isModified());
    project.clearModified();
    maker.clearHardware(HardwareSlots::RemoteControl1);
    EXPECT_TRUE(project.isModified());
    project.clearModified();
    maker.clearHardware(HardwareSlots::RemoteControl1); // the first remote marks only through its line
    EXPECT_FALSE(project.isModified());

    maker.setRemoteEvents({"Up", "Down"});
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(maker.remoteEvents(), QStringList({"Up", "Down"}));
    project.clearModified();
    EXPECT_EQ(maker.runRawCommand(UiMaker::RawCommand::InsertPage, 3), 4);
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(maker.remoteEvents(), QStringList({"PAGE", "Up", "Down"}));
    project.clearModified();
    EXPECT_EQ(maker.runRawCommand(UiMaker::RawCommand::MoveUp, 2), -1);
    EXPECT_FALSE(project.isModified());
}

// Whatever the maker writes keeps the script within the bound that a
// project file can hold: what would pass it is not done, and the window is
// told.
TEST_F(UiMakerTest, TheScriptNeverGrowsPastItsBound) {
    addLamp("G", "S", "Lamp", 1, 2, 3);
    maker.LoadDefaults();
    maker.rebuildDeviceChoices(names, NameOptions{});
    int told = 0;
    QObject::connect(&maker, &UiMaker::scriptTooLong, [&told] { ++told; });
    RawScript full = maker.script();
    full.append("Lights");
    full.append("6162,,,,,,,,:Lamp");
    full.append("EndLights");
    // full ends 3 characters short of the bound. Each 4,000-character line takes 4,002 characters
    // with its CR LF, and the last line takes what is left of rest after its own CR LF.
    const qsizetype room = 3; // less than any line the operations below add
    // Lines of 4,000 characters up to the length, each with its CR LF.
    const qsizetype rest = RawUiScriptBound.Length - room - full.text().size();
    for (qsizetype i = 0; i < (rest - 2) / 4002; ++i)
        full.append(QString(4000, QLatin1Char('x')));
    full.append(QString((rest - 2) % 4002, QLatin1Char('x')));
    ASSERT_TRUE(maker.setScript(full));
    const QString text = project.rawUiScript();
    ASSERT_EQ(text.size(), RawUiScriptBound.Length - room);
    project.clearModified();

    EXPECT_FALSE(maker.setRemoteEvents({"Up"}));
    EXPECT_EQ(maker.runRawCommand(UiMaker::RawCommand::InsertPage, 3), -1);
    maker.setAbout(QStringLiteral("Call us on the number below"), QStringLiteral("Your Company"));
    // The three refused commands each emit scriptTooLong once.
    EXPECT_EQ(told, 3);
    // A line longer than a line may be is refused too, wherever there is room.
    EXPECT_TRUE(maker.runRawCommand(UiMaker::RawCommand::Delete, 6) >= 0);
    maker.setAbout(QString(RawUiScriptBound.LineLength, QLatin1Char('c')), QStringLiteral("Co"));
    EXPECT_EQ(told, 4);
    EXPECT_EQ(maker.script().line(AboutLine), DefaultAbout);
    project.setRawUiScript(text);
    project.clearModified();
    // chooseHardware returns the message instead of emitting; the text stays the same and the
    // project unmodified.
    EXPECT_EQ(maker.chooseHardware(HardwareSlots::RemoteControl1, 0), UiMaker::scriptTooLongMessage());
    EXPECT_EQ(
        maker.scriptTooLongMessage(),
        QStringLiteral("The raw script can hold at most 4,194,304 characters in 65,536 lines of at most "
                       "8,192 characters; the change was not made."));
    EXPECT_EQ(project.rawUiScript(), text);
    EXPECT_FALSE(project.isModified());

    // Up to the bound itself, and down again, all is done.
    EXPECT_TRUE(maker.setScriptText(text + QStringLiteral("xyz")));
    EXPECT_EQ(project.rawUiScript().size(), RawUiScriptBound.Length);
    EXPECT_EQ(maker.runRawCommand(UiMaker::RawCommand::Delete, 3), 3);
    EXPECT_EQ(maker.script().line(3), QStringLiteral("EndLights"));
    EXPECT_EQ(told, 4);
}
