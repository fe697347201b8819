/*
 * Tests that ProjectFileDialogs gives back what the user chose in each of its three dialogs: the
 * save file dialog, the open file dialog and the Yes/No/Cancel question. Before each dialog call,
 * an answerModal callback is registered; it checks the dialog's type and object name and then
 * answers it.
 */
#include "editor/projectfile/ui/ProjectFileDialogs.h"
#include "support/ModalAnswer.h"
#include "widgets/CheckedSaveDialog.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The name the user picks in the save dialog comes back with its extension replaced by .ovp. A
// rejected dialog gives an empty string.
TEST(ProjectFileDialogs, SaveDialogGivesTheCheckedName) {
    QTemporaryDir dir;
    ProjectFileDialogs dialogs(nullptr);
    answerModal([&](QWidget* modal) {
        auto* save = qobject_cast<CheckedSaveDialog*>(modal);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->objectName(), "SaveDlg");
        save->selectFile(dir.filePath("House.old"));
        save->accept();
    });
    EXPECT_EQ(dialogs.chooseSaveFile(QString()), dir.filePath("House.ovp"));

    answerModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    // A current file name is passed this time, and the result is still empty once the dialog is
    // rejected.
    EXPECT_TRUE(dialogs.chooseSaveFile(dir.filePath("House.ovp")).isEmpty());
}

TEST(ProjectFileDialogs, OpenDialogGivesAnExistingFile) {
    QTemporaryDir dir;
    QFile file(dir.filePath("Flat.ovp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ProjectFileDialogs dialogs(nullptr);
    answerModal([&](QWidget* modal) {
        auto* open = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->objectName(), "OpenDlg");
        open->selectFile(file.fileName());
        // accept is called by name through the meta-object system, not through a direct member
        // call.
        QMetaObject::invokeMethod(open, "accept");
    });
    EXPECT_EQ(dialogs.chooseOpenFile(), file.fileName());
}

TEST(ProjectFileDialogs, SaveQuestionHasThreeAnswers) {
    ProjectFileDialogs dialogs(nullptr);
    struct Case {
        QMessageBox::StandardButton button;
        ProjectFilePrompts::Answer answer;
    };
    // Each standard button clicked in the box must map to the Answer of the same name.
    for (const Case c : {Case{QMessageBox::Yes, ProjectFilePrompts::Answer::Yes},
                         Case{QMessageBox::No, ProjectFilePrompts::Answer::No},
                         Case{QMessageBox::Cancel, ProjectFilePrompts::Answer::Cancel}}) {
        answerModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "Save changes?");
            box->button(c.button)->click();
        });
        EXPECT_EQ(dialogs.askYesNoCancel("Save changes?"), c.answer);
    }
}
