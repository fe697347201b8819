#pragma once

#include <QString>

class EditorPrompts;

// The close check of the save dialogs (project, report, button types, user-
// interface export): the name gets the dialog's default extension in place
// of any other (letter case too), its folder must exist, and an existing
// file is replaced only after a Yes. Returns the name to save under, or
// empty when the dialog stays open (a missing folder, or the user said No).
QString SaveDlgCanClose(const QString& chosen, const QString& defaultExt, EditorPrompts& prompts);

// Gives `fileName` the extension "." + `defaultExt` (letter case counts),
// replacing any other: House.OVP and House.old become House.ovp.
QString withDefaultExtension(const QString& fileName, const QString& defaultExt);

// The texts of the check.
QString replaceFileQuestion(const QString& path);
QString missingFolderMessage(const QString& folder);
