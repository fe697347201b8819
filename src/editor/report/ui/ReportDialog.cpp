/*
 * Runs the CSV save dialog under the object name ReportDlg and returns the chosen file, or empty
 * when cancelled.
 */
#include "editor/report/ui/ReportDialog.h"

#include "widgets/CheckedSaveDialog.h"

QString chooseReportFile(QWidget* parent, EditorPrompts& prompts) {
    CheckedSaveDialog dialog(parent, QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"), prompts);
    dialog.setObjectName(QStringLiteral("ReportDlg"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosenFile();
}
