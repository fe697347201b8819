/*
 * Drives the user interface maker window through a fixture that builds it, shows it and finds its
 * child widgets by object name, checking each tab against the project's raw UI script. Each test
 * seeds the script or the device list, shows the window, picks a tab, then acts through clicks and
 * keystrokes and reads the script back through lines() and the modified flag. Edits on the tested
 * tabs go into the same script at once, so the raw editor, the basic information fields and the
 * hardware combos see one another's changes. The last test builds the main frame instead, to reach
 * the maker through its menu action.
 */
#include "ui/panelui/FCUIFrmFixture.h"

#include "app/shell/MainFrm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>

using namespace ScriptLayout;

TEST_F(FCUIFrmTest, AModelessWindowWithItsFiveTabs) {
    // The title and the null parent hold before the window is ever shown; only after showing does
    // the test check that it is modeless and that closing hides it.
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
    // Six script lines joined by CRLF with a final break, which the memo shows as seven blocks,
    // the last one empty. clearModified runs after seeding, so later isModified checks see only
    // the editor's changes.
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

    // On a line that is not a button, all four buttons stay disabled and no icon is drawn.
    clickLine(mem, 1); // the groups line
    EXPECT_FALSE(up->isEnabled() || down->isEnabled() || del->isEnabled() || page->isEnabled());
    EXPECT_TRUE(icon->pixmap().isNull());

    // The first button of the Lights block cannot move up, so only up is disabled; the title is
    // the text between the colon and the bar, here "Hall light".
    clickLine(mem, 3); // the first button of the block
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled() && del->isEnabled() && page->isEnabled());
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(title->text(), "Hall light");

    // Moving down swaps it with the Porch line and the caret follows it to block 4; as the block's
    // last button it can now only move up.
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
    // A PAGE line has no title and no icon; deleting it brings the script back to six lines with
    // Hall light at index 4.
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
    // The About line gets text without a '#', and the groups line gets a lowercase, unpadded code
    // string.
    RawScript s = RawScript::fromText(project().rawUiScript());
    s.replace(AboutLine, "No hash");
    s.replace(GroupsLine, "lgtdor");
    project().setRawUiScript(s.text());
    project().clearModified();
    showWindow();
    showTab("BasicTab");
    auto* company = find<QLineEdit>("AboutLn1Edt");
    auto* contact = find<QLineEdit>("AboutLn2Edt");
    // With no '#', the whole About text goes to the first field; the typing below shows that the
    // second field is written before the '#' and the first after it.
    EXPECT_EQ(company->text(), "No hash");
    EXPECT_EQ(contact->text(), "");
    EXPECT_EQ(find<QComboBox>("Tile11Cmb")->currentText(), "Lights");
    EXPECT_EQ(find<QComboBox>("Tile12Cmb")->currentText(), "Doors");
    EXPECT_EQ(find<QComboBox>("Tile13Cmb")->currentIndex(), 0);
    // Showing the tab reads the codes without regard to case and writes the line back as "LgtDor"
    // plus 78 spaces, 84 characters in all, and that rewrite alone sets the modified flag.
    EXPECT_EQ(lines()[GroupsLine], "LgtDor" + QString(78, ' '));
    EXPECT_TRUE(project().isModified());

    contact->setFocus();
    QTest::keyClicks(contact, "Call 555");
    EXPECT_EQ(lines()[AboutLine], "Call 555#No hash");

    // Tile74 writes the last three characters of the padded groups line; choice 20 writes "Abt".
    choose(find<QComboBox>("Tile74Cmb"), 20); // About
    EXPECT_EQ(lines()[GroupsLine].right(3), "Abt");

    // The remember button copies the current About and groups lines into the settings store under
    // their UiMaker keys.
    find<QPushButton>("BasicRememberBtn")->click();
    EXPECT_EQ(workspace.settingsStore().readString(UiMaker::AboutValue).value, "Call 555#No hash");
    EXPECT_EQ(workspace.settingsStore().readString(UiMaker::GroupsValue).value, lines()[GroupsLine]);
}

TEST_F(FCUIFrmTest, HardwareSlots) {
    addBoards(2);
    project().clearModified();
    showWindow();
    showTab("HardTab");
    // Each board is listed followed by its two relays, so two boards give six entries and index 3
    // is Board 2 itself.
    EXPECT_EQ(frm.deviceChoices().stringList(),
              QStringList({"Ground::Hall::Board 1", "Ground::Hall::Board 1::<Relay A>",
                           "Ground::Hall::Board 1::<Relay B>", "Ground::Hall::Board 2",
                           "Ground::Hall::Board 2::<Relay A>", "Ground::Hall::Board 2::<Relay B>"}));
    auto* wifi = find<QComboBox>("WifiCmb");
    auto* amplifier = find<QComboBox>("SpeakerCmb");
    EXPECT_EQ(wifi->currentIndex(), -1);

    // Choosing Board 2 for the WiFi module writes a hardware line at script index 2 holding Board
    // 2's bus address.
    choose(wifi, 3);
    const QString address = busAddressOf(1);
    EXPECT_EQ(lines()[2], ">WiFiModule:" + address);
    EXPECT_TRUE(project().isModified());

    // Index 5 is Board 2's relay B; the amplifier line starts with that board's address followed
    // by the relay part.
    choose(amplifier, 5); // Board 2, Relay B
    EXPECT_TRUE(lines()[2].startsWith(">AmplifierRelay:" + address + "0B-")) << lines()[2].toStdString();

    // Shown again, the tab reads its choices back from the script.
    showTab("RawTab");
    showTab("HardTab");
    // Leaving and re-entering the tab rebuilds the combos from the script lines, so the indices
    // chosen above come back.
    EXPECT_EQ(wifi->currentIndex(), 3);
    EXPECT_EQ(amplifier->currentIndex(), 5);

    // The clear button empties the combo and removes the module's line from the script.
    find<QPushButton>("WifiBtn")->click();
    EXPECT_EQ(wifi->currentIndex(), -1);
    EXPECT_FALSE(lines().join('\n').contains(">WiFiModule:"));
}

TEST_F(FCUIFrmTest, ADeviceDeletedSinceTheListWasMadeIsNotBound) {
    addBoards(2);
    showWindow();
    showTab("HardTab");
    // The device goes after the list was made, so index 3 in the combo still names Board 2.
    project().removeDevice(1);
    const QStringList before = lines();
    choose(find<QComboBox>("GSMCmb"), 3);
    // The choice is refused: the script is left as it was, and a single warning names the missing
    // board.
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
    // Twenty-six lines are typed, each but the last followed by Return, one more than the 25 the
    // later warning allows.
    for (int i = 1; i <= 26; ++i) {
        QTest::keyClicks(memo, QString("Event %1").arg(i));
        if (i < 26)
            QTest::keyClick(memo, Qt::Key_Return);
    }
    // Every edit is in the script at once, before the memo is left.
    EXPECT_EQ(eventCount(), 26);
    EXPECT_TRUE(prompts.warnings.isEmpty());

    // Both warnings come only when focus leaves the memo, in this order.
    find<QComboBox>("RC2Cmb")->setFocus(); // leaving the memo
    EXPECT_EQ(
        prompts.warnings,
        QStringList({"You have some remote control events but the first remote control module is empty.",
                     "You have more than 25 remote control events."}));

    // "Insert Page" puts a page before the caret's line.
    prompts.warnings.clear();
    // With the caret in memo block 2, the page goes in before it; memo block k sits at Remote1's
    // index plus k + 1, so block 2 is Remote1 + 3.
    clickLine(memo, 2);
    find<QPushButton>("RCPBtn")->click();
    EXPECT_EQ(memo->document()->findBlockByNumber(2).text(), "PAGE");
    EXPECT_EQ(lines()[lines().indexOf("Remote1") + 3], "PAGE");

    // An empty memo leaves no block.
    memo->setFocus();
    // Select all then Delete empties the memo, and the Remote1 and EndRemote1 lines leave the
    // script with it.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Delete);
    EXPECT_EQ(lines().indexOf("Remote1"), -1);
    EXPECT_EQ(lines().indexOf("EndRemote1"), -1);
}

TEST_F(FCUIFrmTest, ANewProjectResetsTheMakerAndShowsTheFirstTab) {
    showWindow();
    showTab("RawTab");
    // clear() runs after the script was replaced and the raw tab chosen, and must undo both.
    project().setRawUiScript("something else");
    project().clear();
    EXPECT_EQ(lines(), QStringList({DefaultAbout, DefaultGroups}));
    EXPECT_EQ(frm.pages()->currentIndex(), 0);
    // The memo shows the two default lines with LF breaks and a final break, while lines() holds
    // them without one.
    EXPECT_EQ(find<QPlainTextEdit>("RawMem")->toPlainText(), DefaultAbout + "\n" + DefaultGroups + "\n");
}

TEST(FCUIFrmInProgram, TheToolsMenuOpensTheMaker) {
    // Builds the whole main frame on a fresh workspace, outside the FCUIFrmTest fixture, to reach
    // the maker through its menu action.
    Workspace workspace;
    TMainFrm main(workspace);
    QAction* item = main.action("FullControlUserInterfaceMakerMnI");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Riza Vavazuz User Interface Maker");
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    auto* maker = main.window(&WindowTable::maker);
    ASSERT_NE(maker, nullptr);
    EXPECT_TRUE(maker->isVisible());
    EXPECT_EQ(maker->parentWidget(), nullptr); // a window of its own, without an owner
    EXPECT_TRUE(maker->isWindow());
    // It opens on its first tab, "Definitions".
    EXPECT_EQ(maker->pages()->currentIndex(), 0);
    EXPECT_EQ(maker->pages()->tabText(0), "Definitions");
    maker->close();
    EXPECT_FALSE(maker->isVisible());
    // Triggering again after the close gives back the same window object instead of making a
    // second one.
    item->trigger();
    EXPECT_EQ(main.window(&WindowTable::maker), maker);
}
