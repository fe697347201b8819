#pragma once

#include "editor/projectfile/ProjectFileReader.h"

class Project;

// Saving and opening the project as the main window's commands do, minus the
// dialogs and the windows' own parts (library list, object tree, memo, event
// list compilation), which the caller does around these calls.

// Binds the project to `fileName` (also when the writing then fails), clears
// the modified flag and writes `data` (backup first when the settings say
// so). On success the file goes to the top of the recent list; on failure the
// project is marked modified again, the old file is untouched and the caller
// shows ProjectFileText::CouldNotSave. Returns whether the file was written.
bool saveProjectTo(Project& project, const QString& fileName, const ProjectFileView& data);

// Resets the project, reads `fileName` and, when the whole file is sound,
// puts its devices and copies into the project, binds it to the file and puts
// the file at the top of the recent list. The result carries the tree
// records for the object tree and the memo; when it is not Ok, the project is
// a new untitled one and the caller shows result.message(). Library types
// whose definition could not be loaded are appended to `failedTypes`.
// When the caller cannot build the tree from the records, it resets the
// project and shows ProjectFileText::CouldNotOpen itself.
ProjectFileReadResult openProjectFrom(Project& project, const QString& fileName, QStringList& failedTypes);
