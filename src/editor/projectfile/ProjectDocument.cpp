/*
 * Writes the project file for saveProjectTo; the modified flag is cleared before the write and set
 * again only if saveProjectFile fails.
 */
#include "editor/projectfile/ProjectDocument.h"

#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileNames.h"
#include "editor/projectfile/ProjectFileWriter.h"
#include "editor/settings/AppSettings.h"

bool saveProjectTo(Project& project, AppSettings& settings, const QString& fileName,
                   const ProjectFileView& data) {
    project.setFileName(fileName);
    project.clearModified();
    if (!saveProjectFile(fileName, data, settings.MakeBackup)) {
        project.MarkAsModified();
        return false;
    }
    AddToRecent(settings.RecentList, fileName);
    return true;
}
