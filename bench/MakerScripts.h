#pragma once

// Raw scripts for the user-interface maker's benchmark, and the step that it
// measures: opening the maker and showing its Raw Script tab.
#include <QString>

class Workspace;

enum class ScriptShape {
    Buttons, // button lines of about a hundred characters up to a length, as the maker writes them
    Short,   // lines of two characters: up to a number of lines
    Long,    // lines of the longest length a line may have, up to a length
};

// A script of the shape at `quarters` quarters of the raw script's bound
// (in length, or in lines for the short lines); its first two lines are the
// default about and groups lines. Its line count in `lines`.
QString makerScript(ScriptShape shape, int quarters, int* lines);
// Its file, written once per run; the text is read back by the fresh task.
QString makerScriptFile(ScriptShape shape, int quarters);

// Opens the maker over `workspace`, whose project holds the script, shows it
// and its Raw Script tab, painted; then closes it. The editor's line count,
// or -1 when the window could not be shown.
int openMakerOnRawTab(Workspace& workspace);
// The floor: a bare plain text edit of the toolkit, no project code, given
// the same text as the editor shows, shown and painted. Its line count.
int showBareEditor(const QString& editorText);
