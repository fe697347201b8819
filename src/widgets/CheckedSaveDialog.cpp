#include "widgets/CheckedSaveDialog.h"

#include "widgets/SaveDialogCheck.h"

#include <QFileInfo>

CheckedSaveDialog::CheckedSaveDialog(QWidget* parent, const QString& filter, const QString& defaultExt,
                                     EditorPrompts& prompts)
    : QFileDialog(parent)
    , defaultExt_(defaultExt)
    , prompts_(prompts) {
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
    const QString name = SaveDlgCanClose(selected, defaultExt_, prompts_);
    if (name.isEmpty())
        return;
    chosen_ = name;
    QDialog::accept();
}
