#pragma once

#include <QString>

class EditorPrompts;

// The close check of the save dialogs: the name gets the dialog's default
// extension in place of any other, and an existing file is replaced only
// after a Yes. Returns the name to save under, or empty when the user said
// No (the dialog then stays open).
QString SaveDlgCanClose(const QString& chosen, const QString& defaultExt, EditorPrompts& prompts);
