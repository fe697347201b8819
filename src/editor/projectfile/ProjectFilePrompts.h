#pragma once

#include "common/EditorPrompts.h"

// What the project file commands ask beyond yes and no: the save question
// and the file dialogs. The main window answers with message boxes and file
// dialogs; tests answer from a script.
class ProjectFilePrompts : public EditorPrompts {
public:
    enum class Answer { Yes, No, Cancel };

    // A confirmation with Yes, No and Cancel; closing the box is Cancel.
    virtual Answer askYesNoCancel(const QString& question) = 0;
    // The open dialog: an existing project file, or empty when cancelled.
    virtual QString chooseOpenFile() = 0;
    // The save dialog, seeded with `seed`: the name that passed the close
    // check (default extension, replace question), or empty when cancelled.
    virtual QString chooseSaveFile(const QString& seed) = 0;
    // A project file is being read or written: the window shows that it is
    // busy until workEnded(). Nothing is asked in between but a load failure.
    virtual void workStarted() {}
    virtual void workEnded() {}
};
