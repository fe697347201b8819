/*
 * Runs the checked save dialog for .uid files and returns the chosen path, or an empty string when
 * it is not accepted.
 */
#include "panelui/export/ui/UidFileDialog.h"

#include "editor/projectfile/ui/CheckedSaveDialog.h"
#include "panelui/export/UidFormat.h"

QString chooseUidFile(QWidget* parent, EditorPrompts& prompts) {
    CheckedSaveDialog dialog(parent, UidFormats::DialogFilter, UidFormats::DefaultExtension, prompts);
    dialog.setObjectName(QStringLiteral("RawExportDlg"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosenFile();
}
