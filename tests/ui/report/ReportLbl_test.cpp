/*
 * Tests the report command, started by Ctrl+R or a click on the ReportLbl glyph. It should open a
 * CSV save dialog named ReportDlg and write projectReport's bytes to the chosen file, ask before
 * replacing a file, and show the system's error text when writing fails. SetUp builds a group
 * "House" holding a subgroup with one "Plug" device, clears the modified mark and waits until the
 * window is active. Each helper arms a handler for the modal dialog before the key or click that
 * opens it, because the dialog blocks until it closes.
 */
#include "app/shell/MainFrm.h"
#include "editor/project/DeviceFactory.h"
#include "editor/project/Project.h"
#include "editor/report/ProjectReport.h"
#include "editor/tree/ObjectCommands.h"
#include "support/FolderEntries.h"
#include "support/SaveDialogAnswer.h"
#include "support/SystemWords.h"
#include "widgets/CheckedSaveDialog.h"
#include "widgets/GlyphLabel.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    // "(missing)" makes a file that was never written fail the comparison visibly instead of
    // comparing as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

class ReportLblTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(project.store().LoadDeviceIniFromBytes("Plug", "[General]\nEEPROMSize=16\n"
                                                                   "SubItems=Socket[O]\n"));
        project.library().insert("Plug", -1);
        const NodeId group = frm.objectCommands().newGroup();
        project.tree().setText(group, "House");
        DeviceFactory(project).createDevice("Plug", frm.objectCommands().newSubgroup(group));
        // A clean start lets the first test check that writing a report leaves the project
        // unmodified.
        project.clearModified();
        frm.show();
        frm.activateWindow();
        // Without an active window the Ctrl+R shortcut would not reach the frame.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    }

    // Ctrl+R as the user presses it; `answer` handles the report dialog.
    void pressCtrlR(std::function<void(CheckedSaveDialog*)> answer) {
        answerModalOf<CheckedSaveDialog>(answer);
        QTest::keyClick(&frm, Qt::Key_R, Qt::ControlModifier);
    }
    // A click on the Report button. (Once a dialog has closed, the offscreen
    // platform may leave no window active for a shortcut to reach.)
    void clickReport(std::function<void(CheckedSaveDialog*)> answer) {
        answerModalOf<CheckedSaveDialog>(answer);
        QTest::mouseClick(frm.glyph("ReportLbl"), Qt::LeftButton);
    }

    QTemporaryDir dir;
    Workspace workspace;
    Project& project = workspace.project();
    TMainFrm frm{workspace};
};

TEST_F(ReportLblTest, CtrlRWritesTheReportUnderTheCsvExtension) {
    bool shown = false;
    pressCtrlR([&](CheckedSaveDialog* dialog) {
        shown = true;
        EXPECT_EQ(dialog->objectName(), "ReportDlg");
        EXPECT_EQ(dialog->nameFilters(), QStringList({"CSV files (*.csv)"}));
        // The name is chosen with an upper-case extension, but the report is then expected under
        // House.csv with a lower-case one.
        chooseInSaveDialog(dialog, dir.filePath("House.CSV"));
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(contents(dir.filePath("House.csv")), projectReport(project));
    EXPECT_TRUE(contents(dir.filePath("House.csv")).contains("House;\r\n"));
    EXPECT_FALSE(project.isModified());

    // Cancelling writes nothing.
    clickReport([](CheckedSaveDialog* dialog) { dialog->reject(); });
    // After the cancel, the folder still holds only the report written above.
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"House.csv"}));
}

TEST_F(ReportLblTest, AnExistingFileIsReplacedOnlyAfterYes) {
    const QString old = dir.filePath("Old.csv");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    // No comes first, so the old contents are still there to be replaced by the Yes pass.
    for (const QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Yes}) {
        QString question;
        bool dialogShown = false;
        clickReport([&](CheckedSaveDialog* dialog) {
            dialogShown = true;
            // The replace question opens while the save dialog is still modal, so its handler is
            // armed inside the dialog's handler.
            answerModalOf<QMessageBox>([&](QMessageBox* message) {
                question = message->text();
                message->button(button)->click();
            });
            chooseInSaveDialog(dialog, old);
            // After a No the dialog is still open.
            if (dialog->isVisible())
                dialog->reject();
        });
        ASSERT_TRUE(dialogShown);
        EXPECT_EQ(question, "\"" + old + "\" already exists.\nDo you want to replace it?");
        EXPECT_EQ(contents(old),
                  button == QMessageBox::Yes ? projectReport(project) : QByteArray("previous"));
    }
}

TEST_F(ReportLblTest, AFileThatCannotBeWrittenGivesTheSystemsMessage) {
    // A folder named Taken.csv stands where the report file should go. Choosing "Taken" below gets
    // the .csv added, so the path already exists and cannot be written as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Taken.csv"));
    QString error;
    pressCtrlR([&](CheckedSaveDialog* dialog) {
        // A folder of that name exists: the replace question comes first.
        answerModalOf<QMessageBox>([&](QMessageBox* question) {
            // The error box appears only after Yes is clicked, so its handler is armed before that
            // click.
            answerModalOf<QMessageBox>([&](QMessageBox* message) {
                error = message->text();
                message->accept();
            });
            question->button(QMessageBox::Yes)->click();
        });
        chooseInSaveDialog(dialog, dir.filePath("Taken"));
    });
    EXPECT_EQ(error, "Cannot write file \"" + dir.filePath("Taken.csv") + "\". " + systemWords(EISDIR));
    // The failed write leaves the folder in place.
    EXPECT_TRUE(QFileInfo(dir.filePath("Taken.csv")).isDir());
}

} // namespace
