/*
 * Saves a project to a file or opens one from a file, keeping its file name, modified flag and
 * recent-file list in step with the outcome.
 */
#include "editor/ProjectDocument.h"

#include "editor/Project.h"
#include "editor/ProjectFileIo.h"
#include "editor/ProjectFileNames.h"
#include "editor/ProjectFileWriter.h"

bool saveProjectTo(Project& project, const QString& fileName, const ProjectFileData& data) {
    project.ProjectFileName = fileName;
    // The flag is cleared first and set again on failure, so only a successful save leaves the
    // project unmodified; the new file name stays either way.
    project.clearModified();
    if (!saveProjectFile(fileName, data, project.Settings.MakeBackup)) {
        project.MarkAsModified();
        return false;
    }
    AddToRecent(project.Settings.RecentList, fileName);
    return true;
}

ProjectFileReadResult openProjectFrom(Project& project, const QString& fileName, QStringList& failedTypes) {
    project.clear();
    ProjectFileReadResult result = readProjectFile(fileName, definitionHooks(project.store(), failedTypes));
    if (result.status != ProjectFileReadResult::Status::Ok) {
        project.clear();
        return result;
    }
    applyProjectFile(project, result.data);
    project.ProjectFileName = fileName;
    project.clearModified();
    AddToRecent(project.Settings.RecentList, fileName);
    return result;
}
