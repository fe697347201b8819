#include "editor/projectfile/ui/ProjectFileDialogs.h"

#include "editor/projectfile/ui/CheckedSaveDialog.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
const QString ProjectExt = QStringLiteral("ovp");
} // namespace

ProjectFilePrompts::Answer ProjectFileDialogs::askYesNoCancel(const QString& question) {
    switch (QMessageBox::question(parent_, QStringLiteral("Ovira"), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString ProjectFileDialogs::chooseOpenFile() {
    QFileDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("OpenDlg"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(ProjectExt);
    dialog.setNameFilters({QStringLiteral("Ovira projects (*.ovp)"), QStringLiteral("All Files (*)")});
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString ProjectFileDialogs::chooseSaveFile(const QString& seed) {
    CheckedSaveDialog dialog(parent_, QStringLiteral("Ovira projects (*.ovp)"), ProjectExt, *this);
    if (!seed.isEmpty())
        dialog.selectFile(seed);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosenFile();
}
