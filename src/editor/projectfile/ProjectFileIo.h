#pragma once

#include "editor/projectfile/ProjectFileReader.h"

class DefinitionStore;
class Project;

// Between a Project and its file's records. The object tree and the library
// list belong to their windows, which hand over (and take back) their records.

// Hooks that load each library type into `store` and size devices from it.
// Types whose definition could not be loaded are appended to `failedTypes`
// (the caller shows its "Device loading failed." for each); the reading goes on.
ProjectFileHooks definitionHooks(DefinitionStore& store, QStringList& failedTypes);

// What to write for `project`, by view: valid while the project and `tree`
// are unchanged.
ProjectFileView collectProjectFile(const Project& project, const QStringList& library,
                                   std::span<const ProjectTreeRecord> tree, const QString& memo);

// Puts what was read into a freshly reset project: the devices with their
// images and same-as tables, the raw script and the copies with the active
// one. The images keep their stored ID bytes. The images, same-as tables and
// copies are moved out of `data`, not copied (a large project would
// otherwise be held twice); the tree records, memo and library stay.
void applyProjectFile(Project& project, ProjectFileData& data);
