#pragma once

#include <QString>
#include <QStringList>

class EditorPrompts;
class QWidget;

// The program's open and save dialogs. Each returns the chosen file, or an
// empty text when the user cancelled.

// An existing file in an existing folder.
QString chooseExistingFile(QWidget* parent, const QStringList& filters, const QString& defaultExt);

// A save dialog with the shared close check (CheckedSaveDialog): the name
// gets "." + `defaultExt`, its folder must exist, and an existing file is
// replaced only after a Yes; otherwise the dialog stays open.
QString chooseSaveFile(QWidget* parent, const QStringList& filters, const QString& defaultExt,
                       EditorPrompts& prompts, const QString& seed = {});
