#include "widgets/CheckedSaveDialog.h"

#include "widgets/SaveDialogCheck.h"

#include <QFileInfo>

CheckedSaveDialog::CheckedSaveDialog(QWidget* parent, const QString& filter, const QString& defaultExt,
                                     EditorPrompts& prompts)
    : QFileDialog(parent)
    , DefaultExt(defaultExt)
    , Prompts(prompts) {
    setObjectName(QStringLiteral("SaveDlg"));
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilter(filter);
    // The check below must run inside the dialog, which a native one skips;
    // it asks about an existing file itself.
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
}

void CheckedSaveDialog::accept() {
    const QString selected = selectedFiles().value(0);
    // A folder is entered, as the dialog always does.
    if (selected.isEmpty() || QFileInfo(selected).isDir()) {
        QFileDialog::accept();
        return;
    }
    const QString name = SaveDlgCanClose(selected, DefaultExt, Prompts);
    if (name.isEmpty())
        return;
    Chosen = name;
    QDialog::accept();
}
