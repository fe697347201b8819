#pragma once

#include <QString>

class EditorPrompts;
class QWidget;

// The report save dialog `ReportDlg`: CSV files, the extension forced to
// ".csv" and an existing file replaced only after a Yes (the close check of
// the project save dialog). The chosen name, or empty when cancelled.
QString chooseReportFile(QWidget* parent, EditorPrompts& prompts);
