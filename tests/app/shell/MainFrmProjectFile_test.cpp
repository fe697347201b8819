/*
 * Drives the main window's project-file commands through a fake prompts object, so no real dialog
 * opens and each answer and file path is set in advance. The fixture points the store at the
 * sample devices, installs the prompts and runs BeforeAppRun with no file argument. Each test then
 * clicks glyphs, triggers actions or presses keys, and reads back the caption, the modified mark,
 * the device count, the recent list and what the prompts recorded. The last test checks
 * CheckedSaveDialog alone: how it fixes the extension and when it asks before replacing a file.
 */
#include "app/shell/MainFrm.h"
#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileData.h"
#include "support/FakeFilePrompts.h"
#include "support/GeneratedProject.h"
#include "widgets/CheckedSaveDialog.h"
#include "widgets/GlyphLabel.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Answer = ProjectFilePrompts::Answer;

struct MainFrmProjectFileTest : ::testing::Test {
    MainFrmProjectFileTest() {
        project.store().setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices/"));
        // The fake prompts are installed before BeforeAppRun, so start-up already runs with them
        // in place.
        frm.projectFile().setPrompts(prompts);
        frm.BeforeAppRun({QStringLiteral("ovira")});
    }

    // A saved project of a few devices, then a new empty one in the window.
    QString savedProject(const QString& name) {
        GeneratedProjectShape shape;
        shape.types = {QStringLiteral("Relay8"), QStringLiteral("Keypad6")};
        shape.devices = 3;
        // EXPECT is used rather than ASSERT because gtest's fatal assertions need a void function,
        // and this one returns a QString.
        EXPECT_TRUE(buildGeneratedProject(project, prompts, shape));
        prompts.saveFile = dir.filePath(name);
        EXPECT_TRUE(frm.projectFile().SaveProject(true));
        // The window is left with an empty project, so a test sees the saved devices only after it
        // opens the file again.
        EXPECT_TRUE(frm.projectFile().NewProject());
        return prompts.saveFile;
    }

    bool modifiedMarkShown() { return frm.glyph("ModifiedLbl")->isVisibleTo(&frm); }

    QTemporaryDir dir;
    Workspace workspace;
    // Members are built in declaration order, so this reference and the window below are made only
    // after the workspace they depend on.
    Project& project = workspace.project();
    TMainFrm frm{workspace};
    FakeFilePrompts prompts;
};

} // namespace

TEST_F(MainFrmProjectFileTest, CaptionAndModifiedMarkFollowTheProject) {
    EXPECT_EQ(frm.windowTitle(), "Untitled [Original] - Tessivo Ovira");
    EXPECT_FALSE(modifiedMarkShown());
    frm.MarkAsModified();
    EXPECT_TRUE(modifiedMarkShown());

    prompts.saveFile = dir.filePath("Villa.ovp");
    emit frm.glyph("SaveLbl")->clicked();
    // After a save, the caption takes the file's base name without its extension in place of
    // Untitled, and the mark is cleared.
    EXPECT_EQ(frm.windowTitle(), "Villa [Original] - Tessivo Ovira");
    EXPECT_FALSE(modifiedMarkShown());

    // A failed Save As keeps the caption and the mark.
    frm.MarkAsModified();
    // The subdirectory does not exist, so writing fails and CouldNotSave is recorded.
    prompts.saveFile = dir.filePath("missing/Other.ovp");
    emit frm.glyph("SaveAsLbl")->clicked();
    EXPECT_EQ(prompts.errors, QStringList({ProjectFileText::CouldNotSave}));
    EXPECT_EQ(frm.windowTitle(), "Villa [Original] - Tessivo Ovira");
    EXPECT_TRUE(modifiedMarkShown());
}

TEST_F(MainFrmProjectFileTest, NewAsksAboutAModifiedProject) {
    const QString file = savedProject("House.ovp");
    prompts.openFile = file;
    emit frm.glyph("OpenLbl")->clicked();
    ASSERT_EQ(project.deviceCount(), 3);
    frm.MarkAsModified();

    prompts.saveAnswer = Answer::Cancel;
    frm.action("NewAct")->trigger();
    // The question names the full path of the opened file, and Cancel leaves both the devices and
    // the mark as they were.
    EXPECT_EQ(prompts.saveQuestions, QStringList({"Save changes to \"" + file + "\"?"}));
    EXPECT_EQ(project.deviceCount(), 3);
    EXPECT_TRUE(modifiedMarkShown());

    prompts.saveAnswer = Answer::No;
    frm.action("NewAct")->trigger();
    // No discards the changes, and New leaves an empty, untitled project with no description.
    EXPECT_EQ(project.deviceCount(), 0);
    EXPECT_EQ(frm.windowTitle(), "Untitled [Original] - Tessivo Ovira");
    EXPECT_FALSE(modifiedMarkShown());
    EXPECT_TRUE(frm.descriptionMemo()->toPlainText().isEmpty());
}

TEST_F(MainFrmProjectFileTest, RecentMenuListsFilesAndOpensOne) {
    const QString file = savedProject("House.ovp");
    const QString gone = dir.filePath("Gone.ovp");
    workspace.settings().RecentList = {gone, file};
    frm.UpdateRecentMenu();
    QMenu* menu = frm.findChild<QMenu*>("RecentPMn");
    ASSERT_TRUE(menu);
    QAction* first = menu->findChild<QAction*>("RecentMnI0");
    QAction* second = menu->findChild<QAction*>("RecentMnI1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), "Gone");
    EXPECT_EQ(second->text(), "House");
    EXPECT_EQ(second->statusTip(), "Opens " + file);
    // The list holds two files, so slots 2 through 9 stay hidden.
    for (int i = 2; i < 10; ++i)
        EXPECT_FALSE(frm.action(QStringLiteral("RecentMnI%1").arg(i))->isVisible()) << i;

    second->trigger();
    EXPECT_EQ(project.deviceCount(), 3);
    EXPECT_EQ(frm.windowTitle(), "House [Copy 1] - Tessivo Ovira");
    // Opening House moves it to the front of the list, so slot 0 now shows it and slot 1 holds
    // Gone.
    EXPECT_EQ(first->text(), "House");

    // A file that is gone may leave the list.
    prompts.answer = true;
    // Slot 1 now points at the missing file; with answer true, the one question removes it,
    // leaving only House, and its slot is hidden.
    second->trigger();
    EXPECT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(workspace.settings().RecentList, QStringList({file}));
    EXPECT_FALSE(second->isVisible());
}

TEST_F(MainFrmProjectFileTest, CtrlSSavesToTheCurrentFile) {
    const QString file = savedProject("House.ovp");
    // openFile binds the project to this path, so a plain save writes there without asking for a
    // name.
    ASSERT_TRUE(frm.projectFile().openFile(file));
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    project.tree().setText(project.tree().children(NoNode).front(), "Renamed");
    frm.MarkAsModified();
    frm.show();
    frm.activateWindow();
    // The window must be active before the Ctrl+S key click can reach its shortcut.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    QTest::keyClick(&frm, Qt::Key_S, Qt::ControlModifier);
    // The one seed comes from the save in savedProject, so an unchanged count means Ctrl+S showed
    // no dialog.
    EXPECT_TRUE(prompts.saveSeeds.size() == 1) << "no dialog for a bound project";
    EXPECT_FALSE(modifiedMarkShown());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    EXPECT_NE(after, before);
    // The name is searched for as UTF-16 little-endian bytes: 7 characters of 2 bytes each make
    // 14, and the explicit length keeps the zero bytes.
    EXPECT_TRUE(after.contains(QByteArray("R\0e\0n\0a\0m\0e\0d\0", 14)));
}

TEST_F(MainFrmProjectFileTest, ClosingAsksAboutAModifiedProject) {
    frm.MarkAsModified();
    prompts.saveAnswer = Answer::Cancel;
    // close() returns false when the save question is cancelled, so the window stays open.
    EXPECT_FALSE(frm.close());
    // Yes on an untitled project, then a cancelled save dialog.
    prompts.saveAnswer = Answer::Yes;
    prompts.saveFile.clear();
    EXPECT_FALSE(frm.close());
    prompts.saveAnswer = Answer::No;
    EXPECT_TRUE(frm.close());
}

TEST_F(MainFrmProjectFileTest, StartUpOpensTheProjectOfTheCommandLine) {
    // The upper-case extension checks that a command-line project is found whatever the case of
    // its extension.
    const QString file = savedProject("Start.OVP");
    Workspace otherWorkspace;
    Project& other = otherWorkspace.project();
    other.store().setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices/"));
    TMainFrm started(otherWorkspace);
    FakeFilePrompts quiet;
    started.projectFile().setPrompts(quiet);
    // The file path comes as the second command-line argument, after the program name.
    started.BeforeAppRun({QStringLiteral("ovira"), file});
    EXPECT_EQ(other.deviceCount(), 3);
    EXPECT_EQ(started.windowTitle(), "Start [Copy 1] - Tessivo Ovira");
    EXPECT_TRUE(quiet.errors.isEmpty());
}

TEST(CheckedSaveDialog, GivesTheDefaultExtensionAndAsksBeforeReplacing) {
    QTemporaryDir dir;
    FakeFilePrompts prompts;
    struct Case {
        const char* typed;
        const char* saved;
    };
    for (const Case c :
         {Case{"House.OVP", "House.ovp"}, Case{"House.old", "House.ovp"}, Case{"House", "House.ovp"}}) {
        CheckedSaveDialog dialog(nullptr, "Ovira projects (*.ovp)", "ovp", prompts);
        dialog.setDirectory(dir.path());
        dialog.selectFile(dir.filePath(c.typed));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.typed;
        EXPECT_EQ(dialog.chosenFile(), dir.filePath(c.saved)) << c.typed;
    }
    // No House.ovp existed during the loop, so no replace question was asked.
    EXPECT_TRUE(prompts.asked.isEmpty());

    QFile existing(dir.filePath("House.ovp"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    prompts.answer = false;
    CheckedSaveDialog refused(nullptr, "Ovira projects (*.ovp)", "ovp", prompts);
    refused.selectFile(dir.filePath("House.OVP"));
    // House.OVP is normalised to the existing House.ovp, so the dialog asks, and a refusal rejects
    // it.
    refused.accept();
    EXPECT_EQ(refused.result(), QDialog::Rejected);
    EXPECT_EQ(prompts.asked, QStringList({"\"" + dir.filePath("House.ovp") +
                                          "\" already exists.\nDo you want to replace it?"}));
    prompts.answer = true;
    // The same dialog accepted again with answer true now keeps the normalised path.
    refused.accept();
    EXPECT_EQ(refused.result(), QDialog::Accepted);
    EXPECT_EQ(refused.chosenFile(), dir.filePath("House.ovp"));
}
