/*
 * Runs the program's modal open and save dialogs and turns their result into a file name, with an
 * empty string meaning cancel. The save dialog leaves the extension and overwrite check to
 * CheckedSaveDialog.
 */
#include "widgets/FileDialogs.h"

#include "widgets/CheckedSaveDialog.h"

QString chooseExistingFile(QWidget* parent, const QStringList& filters, const QString& defaultExt) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OpenDlg"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultExt);
    dialog.setNameFilters(filters);
    // exec blocks until the user accepts or cancels.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) yields an empty string if nothing was selected.
    return dialog.selectedFiles().value(0);
}

QString chooseSaveFile(QWidget* parent, const QStringList& filters, const QString& defaultExt,
                       EditorPrompts& prompts, const QString& seed) {
    // The filters are joined with ";;", which QFileDialog's single filter string splits into
    // separate entries again.
    CheckedSaveDialog dialog(parent, filters.join(QStringLiteral(";;")), defaultExt, prompts);
    if (!seed.isEmpty())
        dialog.selectFile(seed);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // This is the name returned by the check, which can differ from the raw selection, for example
    // in its extension.
    return dialog.chosenFile();
}
