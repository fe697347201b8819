#pragma once

#include "editor/projectfile/ProjectFileData.h"

class Project;
struct AppSettings;

// Saving the project as the main window's Save does, minus the dialogs and the
// windows' own parts (library list, object tree, memo, event list
// compilation), which the caller does around this call.

// Binds the project to `fileName` (also when the writing then fails), clears
// the modified flag and writes `data` (backup first when the settings say
// so). On success the file goes to the top of the settings' recent list; on
// failure the project is marked modified again, the old file is untouched and
// the caller shows ProjectFileText::CouldNotSave. Returns whether the file was
// written.
bool saveProjectTo(Project& project, AppSettings& settings, const QString& fileName,
                   const ProjectFileView& data);
