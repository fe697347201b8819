#include "editor/common/EditorPrompts.h"
#include "editor/mainwindow/ui/MainFrm.h"
#include "editor/project/BusAddressText.h"
#include "editor/tree/ObjectCommands.h"
#include "panelui/hardware/RemoteEvents.h"
#include "panelui/maker/UiMaker.h"
#include "panelui/ui/FCUIFrm.h"
#include "workspace/Workspace.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace ScriptLayout;

namespace {

// Warnings answered by the test and recorded.
class RecordingPrompts : public EditorPrompts {
public:
    QStringList warnings;
    bool ask(const QString&) override { return true; }
    void warn(const QString& text) override { warnings << text; }
    void error(const QString& text) override { warnings << text; }
};

const QByteArray BoardDefinition = R"([General]
EEPROMSize=32
SubItems=Module[G],Relay A[O],Relay B[O]
[Commands]
Count=1
Cmd0Name=GetState
Cmd0Valu=0x12
[FCUI]
SubItems=1,2
CmdCount=2
Cmd0Name=SwitchOnOffAuto
Cmd0Valu=0A,0B
Cmd1Name=GetState
Cmd1Valu=0C,0D
ValCount=2
Val0Name=IsOn
Val0Valu=1,2
Val1Name=IsAuto
Val1Valu=3,4
)";

class FCUIFrmTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile file(dir.filePath("Board.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BoardDefinition);
        file.close();
        workspace.setDevicesDir(dir.path() + '/');
        workspace.uiMaker().LoadDefaults();
        frm.setPrompts(prompts);
    }

    // Devices as the user adds them: group "Ground", subgroup "Hall".
    void addBoards(int count) {
        ObjectCommands commands(project(), prompts);
        ASSERT_TRUE(commands.addToLibrary("Board"));
        const NodeId group = commands.newGroup();
        project().tree().setText(group, "Ground");
        const NodeId subgroup = commands.newSubgroup(group);
        project().tree().setText(subgroup, "Hall");
        for (int i = 0; i < count; ++i) {
            const int d = commands.use(project().library().indexOf("Board"), subgroup);
            ASSERT_GE(d, 0);
            project().tree().setText(project().device(d).TreeNode, QString("Board %1").arg(i + 1));
        }
    }

    Project& project() { return workspace.project(); }
    QString busAddressOf(int device) { return busAddressText(project().device(device)); }
    int eventCount() { return int(RemoteEvents::read(RawScript::fromText(project().rawUiScript())).size()); }
    QStringList lines() { return RawScript::fromText(project().rawUiScript()).lines(); }
    template <typename T> T* find(const char* name) {
        T* w = frm.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void showTab(const char* name) {
        QTabWidget* pages = frm.pages();
        QWidget* page = frm.findChild<QWidget*>(name);
        const int index = pages->indexOf(page);
        // A click on the tab, as the user chooses it.
        QTabBar* bar = pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_EQ(pages->currentWidget(), page);
    }
    void showWindow() {
        frm.show();
        QApplication::setActiveWindow(&frm);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    }
    // A click at the start of a line of a text edit.
    static void clickLine(QPlainTextEdit* edit, int line) {
        const QRect r = edit->cursorRect(QTextCursor(edit->document()->findBlockByNumber(line)));
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 12, r.center().y()));
    }
    // Chooses an entry of a combo box: a click opens its list, the keys go
    // to the entry and Enter takes it.
    static void choose(QComboBox* combo, int index) {
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible());
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_FALSE(list->isVisible());
    }

    QTemporaryDir dir;
    Workspace workspace;
    RecordingPrompts prompts;
    TFCUIFrm frm{workspace};
};

} // namespace

TEST_F(FCUIFrmTest, AModelessWindowWithItsFiveTabs) {
    EXPECT_EQ(frm.windowTitle(), "Riza Vavazuz User Interface Maker Tool");
    EXPECT_EQ(frm.parentWidget(), nullptr);
    QStringList tabs;
    for (int i = 0; i < frm.pages()->count(); ++i)
        tabs << frm.pages()->tabText(i);
    EXPECT_EQ(tabs,
              QStringList({"Definitions", "Create Buttons", "Basic Information", "Hardwares", "Raw Script"}));
    showWindow();
    EXPECT_FALSE(frm.isModal());
    frm.close();
    EXPECT_FALSE(frm.isVisible());
}

TEST_F(FCUIFrmTest, TheRawScriptEditor) {
    project().setRawUiScript(DefaultAbout + "\r\n" + DefaultGroups +
                             "\r\nLights\r\n6262,,,,,,,,:Hall light|AABBCC92-CPSS "
                             "1,2\r\n0561,,,,,,,,:Porch\r\nEndLights\r\n");
    project().clearModified();
    showWindow();
    showTab("RawTab");
    auto* mem = find<QPlainTextEdit>("RawMem");
    auto* up = find<QPushButton>("RawUpBtn");
    auto* down = find<QPushButton>("RawDownBtn");
    auto* del = find<QPushButton>("RawDelBtn");
    auto* page = find<QPushButton>("RawPageBtn");
    auto* icon = find<QLabel>("RawIconImg");
    auto* title = find<QLabel>("RawTitleLbl");
    EXPECT_EQ(mem->document()->blockCount(), 7);

    clickLine(mem, 1); // the groups line
    EXPECT_FALSE(up->isEnabled() || down->isEnabled() || del->isEnabled() || page->isEnabled());
    EXPECT_TRUE(icon->pixmap().isNull());

    clickLine(mem, 3); // the first button of the block
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled() && del->isEnabled() && page->isEnabled());
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(title->text(), "Hall light");

    down->click();
    EXPECT_EQ(lines().mid(3, 2),
              QStringList({"0561,,,,,,,,:Porch", "6262,,,,,,,,:Hall light|AABBCC92-CPSS 1,2"}));
    EXPECT_EQ(mem->textCursor().blockNumber(), 4);
    EXPECT_TRUE(project().isModified());
    EXPECT_TRUE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());

    page->click();
    EXPECT_EQ(lines().mid(3, 3),
              QStringList({"0561,,,,,,,,:Porch", "PAGE", "6262,,,,,,,,:Hall light|AABBCC92-CPSS 1,2"}));
    clickLine(mem, 4);
    EXPECT_EQ(title->text(), "");
    EXPECT_TRUE(icon->pixmap().isNull());
    del->click();
    EXPECT_EQ(lines().size(), 6);
    EXPECT_EQ(lines()[4], "6262,,,,,,,,:Hall light|AABBCC92-CPSS 1,2");

    // Typing goes straight into the project's script.
    project().clearModified();
    clickLine(mem, 5);
    QTest::keyClick(mem, Qt::Key_End);
    QTest::keyClick(mem, Qt::Key_Return);
    QTest::keyClicks(mem, "Safety");
    EXPECT_EQ(lines().last(), "Safety");
    EXPECT_TRUE(project().isModified());
    EXPECT_TRUE(project().rawUiScript().contains("EndLights\r\nSafety"));
}

TEST_F(FCUIFrmTest, BasicInformation) {
    RawScript s = RawScript::fromText(project().rawUiScript());
    s.replace(AboutLine, "No hash");
    s.replace(GroupsLine, "lgtdor");
    project().setRawUiScript(s.text());
    project().clearModified();
    showWindow();
    showTab("BasicTab");
    auto* company = find<QLineEdit>("AboutLn1Edt");
    auto* contact = find<QLineEdit>("AboutLn2Edt");
    EXPECT_EQ(company->text(), "No hash");
    EXPECT_EQ(contact->text(), "");
    EXPECT_EQ(find<QComboBox>("Tile11Cmb")->currentText(), "Lights");
    EXPECT_EQ(find<QComboBox>("Tile12Cmb")->currentText(), "Doors");
    EXPECT_EQ(find<QComboBox>("Tile13Cmb")->currentIndex(), 0);
    EXPECT_EQ(lines()[GroupsLine], "LgtDor" + QString(78, ' '));
    EXPECT_TRUE(project().isModified());

    contact->setFocus();
    QTest::keyClicks(contact, "Call 555");
    EXPECT_EQ(lines()[AboutLine], "Call 555#No hash");

    choose(find<QComboBox>("Tile74Cmb"), 20); // About
    EXPECT_EQ(lines()[GroupsLine].right(3), "Abt");

    find<QPushButton>("BasicRememberBtn")->click();
    EXPECT_EQ(workspace.settingsStore().readString(UiMaker::AboutValue).value, "Call 555#No hash");
    EXPECT_EQ(workspace.settingsStore().readString(UiMaker::GroupsValue).value, lines()[GroupsLine]);
}

TEST_F(FCUIFrmTest, HardwareSlots) {
    addBoards(2);
    project().clearModified();
    showWindow();
    showTab("HardTab");
    EXPECT_EQ(frm.deviceChoices().stringList(),
              QStringList({"Ground::Hall::Board 1", "Ground::Hall::Board 1::<Relay A>",
                           "Ground::Hall::Board 1::<Relay B>", "Ground::Hall::Board 2",
                           "Ground::Hall::Board 2::<Relay A>", "Ground::Hall::Board 2::<Relay B>"}));
    auto* wifi = find<QComboBox>("WifiCmb");
    auto* amplifier = find<QComboBox>("SpeakerCmb");
    EXPECT_EQ(wifi->currentIndex(), -1);

    choose(wifi, 3);
    const QString address = busAddressOf(1);
    EXPECT_EQ(lines()[2], ">WiFiModule:" + address);
    EXPECT_TRUE(project().isModified());

    choose(amplifier, 5); // Board 2, Relay B
    EXPECT_TRUE(lines()[2].startsWith(">AmplifierRelay:" + address + "0B-")) << lines()[2].toStdString();

    // Shown again, the tab reads its choices back from the script.
    showTab("RawTab");
    showTab("HardTab");
    EXPECT_EQ(wifi->currentIndex(), 3);
    EXPECT_EQ(amplifier->currentIndex(), 5);

    find<QPushButton>("WifiBtn")->click();
    EXPECT_EQ(wifi->currentIndex(), -1);
    EXPECT_FALSE(lines().join('\n').contains(">WiFiModule:"));
}

TEST_F(FCUIFrmTest, ADeviceDeletedSinceTheListWasMadeIsNotBound) {
    addBoards(2);
    showWindow();
    showTab("HardTab");
    project().removeDevice(1);
    const QStringList before = lines();
    choose(find<QComboBox>("GSMCmb"), 3);
    EXPECT_EQ(lines(), before);
    ASSERT_EQ(prompts.warnings.size(), 1);
    EXPECT_TRUE(prompts.warnings[0].contains("Board 2"));
    // The lists were made again without it.
    EXPECT_EQ(frm.deviceChoices().rowCount(), 3);
}

TEST_F(FCUIFrmTest, RemoteControlEvents) {
    addBoards(1);
    showWindow();
    showTab("HardTab");
    auto* memo = find<QPlainTextEdit>("RCEMem");
    memo->setFocus();
    for (int i = 1; i <= 26; ++i) {
        QTest::keyClicks(memo, QString("Event %1").arg(i));
        if (i < 26)
            QTest::keyClick(memo, Qt::Key_Return);
    }
    // Every edit is in the script at once, before the memo is left.
    EXPECT_EQ(eventCount(), 26);
    EXPECT_TRUE(prompts.warnings.isEmpty());

    find<QComboBox>("RC2Cmb")->setFocus(); // leaving the memo
    EXPECT_EQ(
        prompts.warnings,
        QStringList({"You have some remote control events but the first remote control module is empty.",
                     "You have more than 25 remote control events."}));

    // "Insert Page" puts a page before the caret's line.
    prompts.warnings.clear();
    clickLine(memo, 2);
    find<QPushButton>("RCPBtn")->click();
    EXPECT_EQ(memo->document()->findBlockByNumber(2).text(), "PAGE");
    EXPECT_EQ(lines()[lines().indexOf("Remote1") + 3], "PAGE");

    // An empty memo leaves no block.
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Delete);
    EXPECT_EQ(lines().indexOf("Remote1"), -1);
    EXPECT_EQ(lines().indexOf("EndRemote1"), -1);
}

TEST_F(FCUIFrmTest, ANewProjectResetsTheMakerAndShowsTheFirstTab) {
    showWindow();
    showTab("RawTab");
    project().setRawUiScript("something else");
    project().clear();
    EXPECT_EQ(lines(), QStringList({DefaultAbout, DefaultGroups}));
    EXPECT_EQ(frm.pages()->currentIndex(), 0);
    EXPECT_EQ(find<QPlainTextEdit>("RawMem")->toPlainText(), DefaultAbout + "\n" + DefaultGroups + "\n");
}

TEST(FCUIFrmInProgram, TheToolsMenuOpensTheMaker) {
    Workspace workspace;
    TMainFrm main(workspace);
    QAction* item = main.action("FullControlUserInterfaceMakerMnI");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Riza Vavazuz User Interface Maker");
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    auto* maker = qobject_cast<TFCUIFrm*>(main.toolWindow("FullControlUserInterfaceMakerMnI"));
    ASSERT_NE(maker, nullptr);
    EXPECT_TRUE(maker->isVisible());
    EXPECT_EQ(maker->parentWidget(), nullptr);
    maker->close();
    EXPECT_FALSE(maker->isVisible());
    item->trigger();
    EXPECT_EQ(main.toolWindow("FullControlUserInterfaceMakerMnI"), maker);
}
