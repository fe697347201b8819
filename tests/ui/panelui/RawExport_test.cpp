/*
 * Checks the export controls on the maker's raw script tab: the format combo, the add-get check
 * box with its group list, and the export button with its save dialog. Each test starts from a
 * shown, active window with the raw tab clicked open, prompts recorded by AnsweringPrompts instead
 * of shown, and the devices folder set to a temporary directory that the export tests also write
 * into. Save dialogs are answered by callbacks armed before the click that opens them, since a
 * modal dialog blocks the click until it closes.
 */
#include "common/EditorPrompts.h"
#include "editor/settings/AppSettings.h"
#include "panelui/maker/UiMaker.h"
#include "panelui/ui/FCUIFrm.h"
#include "panelui/ui/RawScriptTab.h"
#include "support/ComboChoice.h"
#include "support/FileBytes.h"
#include "support/FolderEntries.h"
#include "support/SaveDialogAnswer.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records every question, warning and error in order instead of showing it; each question gets the
// current value of replace, so a test can change the answer between exports.
class AnsweringPrompts : public EditorPrompts {
public:
    bool replace = true; // the answer to "Do you want to replace it?"
    QStringList questions, warnings, errors;
    bool ask(const QString& text) override {
        questions << text;
        return replace;
    }
    void warn(const QString& text) override { warnings << text; }
    void error(const QString& text) override { errors << text; }
};

class RawExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        workspace.setDevicesDir(dir.path() + '/');
        workspace.uiMaker().LoadDefaults();
        frm.setPrompts(prompts);
        frm.show();
        QApplication::setActiveWindow(&frm);
        // The window must be active for the simulated mouse and key events to reach it, and the
        // raw tab must be selected for the export button to be visible.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
        QTabBar* bar = frm.pages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(frm.pages()->indexOf(frm.rawTab())).center());
        format = frm.findChild<QComboBox*>("RawExportFormatCmb");
        addGet = frm.findChild<QCheckBox*>("AutoAddGetChk");
        groups = frm.findChild<QListWidget*>("AutoAddGetLst");
        exportBtn = frm.findChild<QPushButton*>("RawExportBtn");
        ASSERT_TRUE(format && addGet && groups && exportBtn);
        ASSERT_TRUE(exportBtn->isVisible());
    }

    void choose(int index) { chooseInCombo(format, index); }
    // A click on the group's item, then Space ticks or unticks it.
    void toggle(int group) {
        // Scrolling first keeps the item's rectangle inside the viewport, so the click lands on
        // it.
        groups->scrollToItem(groups->item(group));
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                          groups->visualItemRect(groups->item(group)).center());
        QTest::keyClick(groups->viewport(), Qt::Key_Space);
    }
    void exportTo(const QString& path) {
        // The answer is armed before the click because the dialog is modal and the click returns
        // only once it closes.
        answerModalOf<CheckedSaveDialog>([path](CheckedSaveDialog* d) { chooseInSaveDialog(d, path); });
        QTest::mouseClick(exportBtn, Qt::LeftButton);
    }

    QTemporaryDir dir;
    Workspace workspace;
    AnsweringPrompts prompts;
    // frm is declared after workspace and prompts, so it is built after both and destroyed before
    // them while it still refers to them.
    TFCUIFrm frm{workspace};
    QComboBox* format = nullptr;
    QCheckBox* addGet = nullptr;
    QListWidget* groups = nullptr;
    QPushButton* exportBtn = nullptr;
};

} // namespace

TEST_F(RawExportTest, FormatChoiceSwitchesAddGet) {
    QStringList items;
    for (int i = 0; i < format->count(); ++i)
        items << format->itemText(i);
    EXPECT_EQ(items, QStringList({"Raw", "Lumeno44", "Velmora (1st Rmt)", "Velmora (2nd Rmt)"}));
    EXPECT_EQ(format->currentIndex(), 0);
    EXPECT_EQ(addGet->text(), "Add Get to Menu");
    EXPECT_FALSE(addGet->isChecked());
    EXPECT_FALSE(groups->isEnabled());

    // Each step flips the state left by the one before: indices 2 and 3 tick add-get and enable
    // the list, indices 0 and 1 untick it and disable the list.
    const struct {
        int index;
        bool on;
    } steps[] = {{2, true}, {1, false}, {3, true}, {0, false}};
    for (const auto& s : steps) {
        choose(s.index);
        EXPECT_EQ(format->currentIndex(), s.index);
        EXPECT_EQ(addGet->isChecked(), s.on) << s.index;
        EXPECT_EQ(groups->isEnabled(), s.on) << s.index;
    }
    // By hand afterwards.
    QTest::mouseClick(addGet, Qt::LeftButton);
    EXPECT_TRUE(addGet->isChecked());
    EXPECT_TRUE(groups->isEnabled());
}

TEST_F(RawExportTest, GroupListFollowsAndSetsAutoAddGet) {
    QStringList names;
    for (int i = 0; i < groups->count(); ++i)
        names << groups->item(i)->text();
    EXPECT_EQ(names, QStringList({"Rooms", "Sensors", "Heating", "Cooling", "Lights", "Curtains", "Doors",
                                  "Irrigation", "Other", "Safety"}));
    // Packs the ticks into one mask, bit i for item i, so the whole state compares as a single
    // number.
    quint32 ticked = 0;
    for (int i = 0; i < groups->count(); ++i)
        ticked |= groups->item(i)->checkState() == Qt::Checked ? 1u << i : 0u;
    EXPECT_EQ(ticked, 861u);

    // The list stays disabled until add-get is ticked.
    QTest::mouseClick(addGet, Qt::LeftButton);
    toggle(1); // Sensors on
    toggle(0); // Rooms off
    // Ticking Sensors sets bit 1 (+2) and unticking Rooms clears bit 0 (-1), so 861 becomes 862 in
    // both the maker and the saved AutoAddGet setting.
    EXPECT_EQ(workspace.uiMaker().addGetChecks(), 861u + 2 - 1);
    EXPECT_EQ(workspace.settings().AutoAddGet, 862);
}

TEST_F(RawExportTest, ExportWritesTheChosenFormat) {
    workspace.project().setRawUiScript("About\r\nLgt\r\nLights\r\n61,A,,G,,,,,M:Hall|R-RULE 1\r\nEndLights");
    choose(2);
    // A folder with a dot in its name, and the extension typed in capitals.
    ASSERT_TRUE(QDir(dir.path()).mkdir("v1.2"));
    // The file is written under the lowercase extension though it was typed in capitals, and the
    // dot in the folder name is not taken for the extension's.
    const QString typed = dir.filePath("v1.2/Home.UID");
    const QString written = dir.filePath("v1.2/Home.uid");
    exportTo(typed);
    // The format at index 2 adds a header line, rewrites the button line and appends a Listen
    // block, all with CRLF breaks.
    EXPECT_EQ(fileBytes(written),
              "\xEF\xBB\xBFtessivo 1PageUID1\r\nAbout\r\nLgt\r\nLights\r\n61,A,,G,,,,,M-G:Hall\r\n"
              "EndLights\r\nListen\r\n??????R-RULE 0,lightsBtn0,1\r\nEndListen\r\n\r\n");
    EXPECT_TRUE(prompts.warnings.isEmpty());
    EXPECT_TRUE(prompts.errors.isEmpty());

    // No to the replace question keeps the dialog open and the file as it was.
    prompts.replace = false;
    // Raw is chosen first, so a replaced file would differ from the one already written.
    choose(0);
    bool stayedOpen = false;
    answerModalOf<CheckedSaveDialog>([&](CheckedSaveDialog* d) {
        chooseInSaveDialog(d, written);
        // Read while the dialog is still being answered, after the refused replace question.
        stayedOpen = d->isVisible();
        d->reject();
    });
    QTest::mouseClick(exportBtn, Qt::LeftButton);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(prompts.questions,
              QStringList({"\"" + written + "\" already exists.\nDo you want to replace it?"}));
    // The file still holds the previous format's header, so nothing was written.
    EXPECT_TRUE(fileBytes(written).contains("tessivo"));

    // Yes replaces it: the raw format is the script's lines.
    prompts.replace = true;
    exportTo(written);
    // The raw export is the script's lines with a CRLF after each, the last included, behind the
    // same leading bytes as the other format.
    EXPECT_EQ(fileBytes(written), "\xEF\xBB\xBF"
                                  "About\r\nLgt\r\nLights\r\n61,A,,G,,,,,M:Hall|R-RULE 1\r\nEndLights\r\n");
}

TEST_F(RawExportTest, UnexpandedMacrosAreWrittenAndWarnedAbout) {
    workspace.project().setRawUiScript("About\r\nLgt\r\nLights\r\n61,{DEVICE_ID},,,,,,,:Hall\r\nEndLights");
    choose(1);
    // A name typed without an extension gets ".uid" added.
    exportTo(dir.filePath("panel"));
    EXPECT_TRUE(fileBytes(dir.filePath("panel.uid")).contains("61,{DEVICE_ID},,,,,,,:Hall\r\n"));
    ASSERT_EQ(prompts.warnings.size(), 1);
    EXPECT_TRUE(prompts.warnings[0].contains("line 4: {DEVICE_ID}"));
}

TEST_F(RawExportTest, CancelWritesNothing) {
    answerModalOf<CheckedSaveDialog>([](CheckedSaveDialog* d) { d->reject(); });
    QTest::mouseClick(exportBtn, Qt::LeftButton);
    // The devices folder is this same directory, so an empty listing shows that nothing at all was
    // written there.
    EXPECT_TRUE(folderEntries(dir.path()).isEmpty());
    EXPECT_TRUE(prompts.errors.isEmpty() && prompts.warnings.isEmpty());
}
