#include "editor/projectfile/ProjectDocument.h"

#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileIo.h"
#include "editor/projectfile/ProjectFileNames.h"
#include "editor/projectfile/ProjectFileWriter.h"

bool saveProjectTo(Project& project, const QString& fileName, const ProjectFileView& data) {
    project.ProjectFileName = fileName;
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
