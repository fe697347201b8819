#include "ui/panelui/FCUIFrmFixture.h"

#include "panelui/export/UidExport.h"
#include "panelui/ui/CreateButtonsTab.h"
#include "support/FileBytes.h"
#include "support/ModalAnswer.h"
#include "support/SystemWords.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace ScriptLayout;

namespace {

// Four types with a blank and a colon-less line between them; the second
// takes two lines, the third lacks its continuation line, the fourth writes
// one role in lower case.
const QStringList Types = {
    "Lamp:{ICON}61,{DEVICE_Relay_COMMAND_SwitchOnOffAuto},,{DEVICE_Relay_COMMAND_GetState},,,,,:"
    "{STRING_Title}|{DEVICE_Relay_LISTEN_GetState}-CPST {DEVICE_Relay_VALUE_IsOn}",
    "",
    "notes without a colon",
    "Heater:{ICON}52,{DEVICE_Relay_COMMAND_SwitchOnOffAuto},{DEVICE_Sensor_COMMAND_GetState},,,,,,:"
    "{STRING_Title} -->",
    "<-- |{DEVICE_Sensor_LISTEN_GetState}-CLAV {DEVICE_Sensor_VALUE_IsAuto}",
    "Broken:{ICON}00,,,,,,,,:{STRING_Title} -->",
    "Lower:{ICON}61,{DEVICE_Relay_COMMAND_SwitchOnOffAuto},,,,,,,{DEVICE_relay_COMMAND_GetState}:{STRING_"
    "Title}",
};

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class ButtonTypesTabs : public FCUIFrmTest {
protected:
    QStringList definitions() { return workspace.uiMaker().definitions().lines(); }
    QString defaultsFile() { return dir.filePath("FCUI_Def.txt"); }

    // Replaces the definition text by typing it.
    void typeDefinitions(const QStringList& lines) {
        auto* mem = find<QPlainTextEdit>("DefineMem");
        mem->setFocus();
        QTest::keyClick(mem, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(mem, Qt::Key_Delete);
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(mem, Qt::Key_Return);
            QTest::keyClicks(mem, lines[i]);
        }
    }

    void clickButton(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }

    // What the user sees of the rows: the labels of the shown ones.
    QStringList shownRows(const char* label, int count) {
        QStringList shown;
        for (int i = 0; i < count; ++i) {
            auto* l = find<QLabel>(qPrintable(QString("%1%2").arg(label).arg(i)));
            if (l->isVisible())
                shown << l->text();
        }
        return shown;
    }
    // The icons drop down as a grid: a click opens it, a click on the icon
    // takes it. The list ignores a release that comes within a double-click
    // of its opening, as with a user's hand.
    void chooseIcon(int index) {
        auto* icons = find<QComboBox>("ButtonIconCmb");
        QTest::mouseClick(icons, Qt::LeftButton);
        QAbstractItemView* grid = icons->view();
        ASSERT_TRUE(grid->isVisible());
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QRect cell = grid->visualRect(icons->model()->index(index, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_FALSE(grid->isVisible());
        ASSERT_EQ(icons->currentIndex(), index);
    }
    QComboBox* deviceChoice(int i) { return find<QComboBox>(qPrintable(QString("BtnDevCmb%1").arg(i))); }
    QLineEdit* variableEdit(int i) { return find<QLineEdit>(qPrintable(QString("BtnVarEdt%1").arg(i))); }
    bool canGenerate() { return find<QPushButton>("ButtonMakeBtn")->isEnabled(); }
};

// In a file dialog, goes to the file's folder, types its name and clicks the
// accept button, as a user does; a completion list that opened while typing
// is closed first.
void enterFileName(QWidget* modal, const QString& path) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    const QFileInfo file(path);
    dialog->setDirectory(file.path());
    const QString name = file.fileName();
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, name);
    if (edit->completer() && edit->completer()->popup()->isVisible())
        QTest::keyClick(edit->completer()->popup(), Qt::Key_Escape);
    auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    FAIL() << "no accept button";
}

// Closes the dialog when a step failed, so the test ends instead of waiting.
void closeIfOpen(QWidget* modal) {
    if (modal->isVisible())
        static_cast<QDialog*>(modal)->reject();
}

} // namespace

TEST_F(ButtonTypesTabs, TheDefinitionsStartAsTheDefaultsAndLeavingTheTabListsTheTypes) {
    showWindow();
    auto* mem = find<QPlainTextEdit>("DefineMem");
    EXPECT_EQ(mem->document()->blockCount(), 52);
    EXPECT_TRUE(mem->toPlainText().startsWith("OnOffAuto Switch:{ICON}62,"));

    typeDefinitions(Types);
    EXPECT_EQ(definitions(), Types);
    auto* types = find<QComboBox>("ButtonSchemeCmb");
    EXPECT_EQ(types->count(), 0) << "the list follows only when the tab is left";

    showTab("ButtonTab");
    QStringList listed;
    for (int i = 0; i < types->count(); ++i)
        listed << types->itemText(i);
    EXPECT_EQ(listed, QStringList({"Lamp", "Heater", "Broken", "Lower"}));
    EXPECT_EQ(types->currentIndex(), -1);
    EXPECT_TRUE(shownRows("BtnDevLbl", 8).isEmpty());
    EXPECT_TRUE(shownRows("BtnVarLbl", 10).isEmpty());
    EXPECT_FALSE(canGenerate());

    // The entry after the blank and colon-less lines leads to its own type.
    choose(types, 1);
    EXPECT_EQ(shownRows("BtnDevLbl", 8), QStringList({"Relay:", "Sensor:"}));
    EXPECT_EQ(shownRows("BtnVarLbl", 10), QStringList({"Title:"}));
    EXPECT_TRUE(prompts.warnings.isEmpty());
}

TEST_F(ButtonTypesTabs, TheDefaultDefinitionsFile) {
    showWindow();
    const QStringList typed = {"Mine:{ICON}00,,,,,,,,:{STRING_Title}", "Other:x"};
    typeDefinitions(typed);

    // Without the file: the platform's message, and the text stays.
    clickButton("LoadDefaultDefBtn");
    ASSERT_EQ(prompts.warnings.size(), 1);
    EXPECT_TRUE(prompts.warnings[0].contains(QDir::cleanPath(defaultsFile())));
    EXPECT_TRUE(prompts.warnings[0].contains("No such file")) << prompts.warnings[0].toStdString();
    EXPECT_EQ(definitions(), typed);

    // Saved without asking, each line ending in CR LF.
    writeAll(defaultsFile(), "old");
    clickButton("SaveDefaultDefBtn");
    EXPECT_EQ(fileBytes(defaultsFile()), "Mine:{ICON}00,,,,,,,,:{STRING_Title}\r\nOther:x\r\n");
    EXPECT_TRUE(prompts.asked.isEmpty());

    // A file without a mark is read in the 8-bit code page.
    writeAll(defaultsFile(), "Caf\xE9:x\nB:y");
    clickButton("LoadDefaultDefBtn");
    EXPECT_EQ(definitions(), QStringList({"Caf\u00e9:x", "B:y"}));
    EXPECT_EQ(find<QPlainTextEdit>("DefineMem")->toPlainText(), "Caf\u00e9:x\nB:y");
    EXPECT_EQ(prompts.warnings.size(), 1);

    // A folder in the file's place can be neither written nor read: each
    // time the platform's message, and the text stays.
    ASSERT_TRUE(QFile::remove(defaultsFile()));
    ASSERT_TRUE(QDir(dir.path()).mkdir("FCUI_Def.txt"));
    clickButton("SaveDefaultDefBtn");
    clickButton("LoadDefaultDefBtn");
    ASSERT_EQ(prompts.warnings.size(), 3);
    EXPECT_TRUE(prompts.warnings[1].startsWith("Cannot write file") &&
                prompts.warnings[1].endsWith(". " + systemWords(EISDIR)))
        << prompts.warnings[1].toStdString();
    EXPECT_TRUE(prompts.warnings[2].startsWith("Cannot open file")) << prompts.warnings[2].toStdString();
    EXPECT_EQ(definitions(), QStringList({"Caf\u00e9:x", "B:y"}));
    EXPECT_TRUE(QFileInfo(defaultsFile()).isDir());
}

TEST_F(ButtonTypesTabs, CustomDefinitionFilesThroughTheDialogs) {
    showWindow();
    typeDefinitions({"A:1"});
    const struct {
        const char* typed;
        const char* saved;
    } names[] = {{"Types", "Types.txt"}, {"Upper.TXT", "Upper.txt"}, {"Other.v2", "Other.txt"}};
    for (const auto& n : names) {
        answerModal([&](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), "SaveDlg");
            enterFileName(modal, dir.filePath(n.typed));
            closeIfOpen(modal);
        });
        clickButton("SaveDefBtn");
        EXPECT_EQ(fileBytes(dir.filePath(n.saved)), "A:1\r\n") << n.typed;
    }
    EXPECT_TRUE(prompts.asked.isEmpty());

    // An existing file: No keeps the dialog open, Yes replaces the file.
    typeDefinitions({"B:2"});
    prompts.answer = false;
    answerModal([&](QWidget* modal) {
        enterFileName(modal, dir.filePath("Types.TXT"));
        EXPECT_TRUE(modal->isVisible());
        EXPECT_EQ(fileBytes(dir.filePath("Types.txt")), "A:1\r\n");
        prompts.answer = true;
        enterFileName(modal, dir.filePath("Types.TXT"));
        closeIfOpen(modal);
    });
    clickButton("SaveDefBtn");
    const QString question =
        "\"" + dir.filePath("Types.txt") + "\" already exists.\nDo you want to replace it?";
    EXPECT_EQ(prompts.asked, QStringList({question, question}));
    EXPECT_EQ(fileBytes(dir.filePath("Types.txt")), "B:2\r\n");

    // Loading: a UTF-8 file with its mark; cancelling changes nothing.
    writeAll(dir.filePath("Marked.txt"), "\xEF\xBB\xBF"
                                         "Caf\xC3\xA9:x\r\nB:y\r\n");
    answerModal([&](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "OpenDlg");
        enterFileName(modal, dir.filePath("Marked.txt"));
        closeIfOpen(modal);
    });
    clickButton("LoadDefBtn");
    EXPECT_EQ(definitions(), QStringList({"Caf\u00e9:x", "B:y"}));
    answerModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    clickButton("LoadDefBtn");
    EXPECT_EQ(definitions(), QStringList({"Caf\u00e9:x", "B:y"}));
    // Saved again in the encoding it was read in.
    answerModal([&](QWidget* modal) {
        enterFileName(modal, dir.filePath("Copy"));
        closeIfOpen(modal);
    });
    clickButton("SaveDefBtn");
    EXPECT_EQ(fileBytes(dir.filePath("Copy.txt")), fileBytes(dir.filePath("Marked.txt")));
    EXPECT_TRUE(prompts.warnings.isEmpty()) << prompts.warnings.join('\n').toStdString();
}

TEST_F(ButtonTypesTabs, MakingAHeatingButtonWithTwoRoles) {
    addBoards(2);
    showWindow();
    typeDefinitions(Types);
    showTab("ButtonTab");
    // While it cannot make the button, its hint says what is missing.
    const auto hint = [&] {
        return find<QPushButton>("ButtonMakeBtn")->toolTip();
    };
    EXPECT_EQ(hint(), "Creates the button. Still missing: an icon, a group and a button type.");
    chooseIcon(10);
    choose(find<QComboBox>("ButtonGroupCmb"), 2); // Heating
    EXPECT_EQ(hint(), "Creates the button. Still missing: a button type.");
    choose(find<QComboBox>("ButtonSchemeCmb"), 1);
    EXPECT_EQ(deviceChoice(0)->currentIndex(), -1);
    EXPECT_EQ(deviceChoice(1)->currentIndex(), -1);
    EXPECT_FALSE(canGenerate());
    EXPECT_EQ(hint(), "Creates the button. Still missing: a device for Relay, a device for Sensor and a text "
                      "for Title.");
    choose(deviceChoice(0), 1); // Board 1, Relay A
    EXPECT_FALSE(canGenerate());
    choose(deviceChoice(1), 5); // Board 2, Relay B
    EXPECT_FALSE(canGenerate()) << "the title is still empty";
    EXPECT_EQ(hint(), "Creates the button. Still missing: a text for Title.");
    variableEdit(0)->setFocus();
    QTest::keyClicks(variableEdit(0), "Warm");
    ASSERT_TRUE(canGenerate());
    EXPECT_EQ(hint(), "Creates the button.");

    project().clearModified();
    clickButton("ButtonMakeBtn");
    const QString first = busAddressOf(0), second = busAddressOf(1);
    const QString line = "0A52," + first + "0A," + second + "0D,,,,,,:Warm|" + second + "8D-CLAV 4";
    EXPECT_EQ(lines().mid(2), QStringList({"Heaters", line, "EndHeaters"}));
    EXPECT_TRUE(project().isModified());
    EXPECT_TRUE(prompts.warnings.isEmpty()) << prompts.warnings.join('\n').toStdString();

    // The notice goes after two seconds; a shorter timer shows it here.
    auto* notice = find<QLabel>("IntentLbl");
    auto* timer = find<QTimer>("IntentTim");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), "Button created successfully. ");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), CreateButtonsTab::NoticeTime);
    EXPECT_EQ(CreateButtonsTab::NoticeTime, 2000);
    timer->setInterval(20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, 2000));
    EXPECT_FALSE(timer->isActive());

    // The choices stay: the next button joins the same block.
    ASSERT_TRUE(canGenerate());
    clickButton("ButtonMakeBtn");
    EXPECT_EQ(lines().mid(2), QStringList({"Heaters", line, line, "EndHeaters"}));

    // Shown again, the window makes its device lists again: nothing chosen.
    frm.hide();
    showWindow();
    EXPECT_EQ(deviceChoice(0)->currentIndex(), -1);
    EXPECT_FALSE(canGenerate());
}

TEST_F(ButtonTypesTabs, ABrokenTypeShowsTheMessageAndNoRows) {
    showWindow();
    typeDefinitions(Types);
    showTab("ButtonTab");
    chooseIcon(0);
    choose(find<QComboBox>("ButtonGroupCmb"), 0);
    choose(find<QComboBox>("ButtonSchemeCmb"), 2);
    EXPECT_EQ(prompts.warnings, QStringList{"Button type data is not valid."});
    EXPECT_TRUE(shownRows("BtnDevLbl", 8).isEmpty());
    EXPECT_TRUE(shownRows("BtnVarLbl", 10).isEmpty());
    EXPECT_FALSE(canGenerate());
}

// Nine roles and eleven variables: the first 8 and 10 get rows, the button
// is made from them, and the line keeps the macros of the rest, which the
// warning names and the export lists.
TEST_F(ButtonTypesTabs, ATypeWithMoreRolesAndVariablesThanRowsIsMadeFromTheFirst) {
    addBoards(1);
    showWindow();
    QString big = "Big:{ICON}00,";
    for (int i = 0; i < 9; ++i)
        big += QString("{DEVICE_R%1_ADDRESS}").arg(i);
    big += ",,,,,,,,:";
    for (int i = 0; i < 11; ++i)
        big += QString("{STRING_V%1}").arg(i);
    typeDefinitions(Types + QStringList{big});
    showTab("ButtonTab");
    chooseIcon(1);
    choose(find<QComboBox>("ButtonGroupCmb"), 0); // Rooms
    choose(find<QComboBox>("ButtonSchemeCmb"), 4);
    EXPECT_TRUE(prompts.warnings.isEmpty()) << prompts.warnings.join('\n').toStdString();
    QStringList roleRows, variableRows;
    for (int i = 0; i < 8; ++i)
        roleRows << QString("R%1:").arg(i);
    for (int i = 0; i < 10; ++i)
        variableRows << QString("V%1:").arg(i);
    EXPECT_EQ(shownRows("BtnDevLbl", 8), roleRows);
    EXPECT_EQ(shownRows("BtnVarLbl", 10), variableRows);

    for (int i = 0; i < 8; ++i)
        choose(deviceChoice(i), 1); // Board 1, Relay A
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(canGenerate());
        variableEdit(i)->setFocus();
        QTest::keyClicks(variableEdit(i), QString::number(i));
    }
    ASSERT_TRUE(canGenerate());
    clickButton("ButtonMakeBtn");

    const QString line =
        "0100," + busAddressOf(0).repeated(8) + "{DEVICE_R8_ADDRESS},,,,,,,,:0123456789{STRING_V10}";
    EXPECT_EQ(lines().mid(2), QStringList({"Rooms", line, "EndRooms"}));
    ASSERT_EQ(prompts.warnings.size(), 1);
    const QString& warning = prompts.warnings[0];
    for (const char* named : {"{DEVICE_R8_ADDRESS}", "{STRING_V10}", "roles \"R8\"", "variables \"V10\""})
        EXPECT_TRUE(warning.contains(named)) << named << " in " << warning.toStdString();

    const UidExport file =
        exportUid(RawScript::fromText(project().rawUiScript()), project(), {UidFormat::Lumeno44, false, 0});
    EXPECT_EQ(file.macros.found(), QStringList({"line 4: {DEVICE_R8_ADDRESS}", "line 4: {STRING_V10}"}));
}

TEST_F(ButtonTypesTabs, ALowerCaseRoleIsWarnedAboutBeforeTheLineGoesIn) {
    addBoards(1);
    showWindow();
    typeDefinitions(Types);
    showTab("ButtonTab");
    chooseIcon(98);
    choose(find<QComboBox>("ButtonGroupCmb"), 4); // Lights
    choose(find<QComboBox>("ButtonSchemeCmb"), 3);
    EXPECT_EQ(shownRows("BtnDevLbl", 8), QStringList{"Relay:"});
    choose(deviceChoice(0), 1);
    variableEdit(0)->setFocus();
    QTest::keyClicks(variableEdit(0), "Desk");
    QStringList linesWhileWarned;
    prompts.whileShown = [&] {
        linesWhileWarned = lines();
    };
    clickButton("ButtonMakeBtn");
    ASSERT_EQ(prompts.warnings.size(), 1);
    EXPECT_TRUE(prompts.warnings[0].contains("{DEVICE_relay_COMMAND_GetState}"));
    EXPECT_EQ(linesWhileWarned.size(), 2) << "warned before the line went in";
    EXPECT_EQ(
        lines().mid(2),
        QStringList({"Lights", "6261," + busAddressOf(0) + "0A,,,,,,,{DEVICE_relay_COMMAND_GetState}:Desk",
                     "EndLights"}));
}
