#pragma once

#include <QString>

class EditorPrompts;
class QWidget;

// The export's save dialog `RawExportDlg`: user-interface data files, the
// extension forced to ".uid" and an existing file replaced only after a Yes
// (the close check that every save dialog shares). The chosen name, or empty
// when cancelled.
QString chooseUidFile(QWidget* parent, EditorPrompts& prompts);
