#pragma once

#include "editor/projectfile/ProjectFileData.h"

#include <functional>

// What the reader needs from the definitions while it reads: the library's
// types are added (and their definitions loaded) as they are read, and the
// sizes of each device's arrays come from its type's definition.
struct ProjectFileHooks {
    std::function<void(const QString& typeName)> addLibraryType;
    std::function<DeviceShape(const QString& typeName)> shapeOf;
};

struct ProjectFileReadResult {
    enum class Status { Ok, NotAProject, NewerVersion, Damaged };
    Status status = Status::Damaged;
    ProjectFileData data;    // complete and checked when status is Ok
    QString message() const; // the message to show; empty when Ok
};

// Decodes and checks a whole project file before anything uses it: every
// count, size, device index, tree level, same-as entry, the active copy, and
// the raw script's length (ProjectTextBounds.h). Every other text is read
// whole, however long: the file's size bounds it.
ProjectFileReadResult decodeProjectFile(const QByteArray& bytes, const ProjectFileHooks& hooks);
ProjectFileReadResult readProjectFile(const QString& path, const ProjectFileHooks& hooks);

// The tree records make a tree that the reader can rebuild: it starts with a
// group, no record is more than one level below the one before it, and each
// device node shows its own device of the `deviceCount`, by an index that the
// file can hold.
bool isWellFormedTree(std::span<const ProjectTreeRecord> tree, int deviceCount);
bool isWellFormedTree(const std::deque<ProjectTreeRecord>& tree, int deviceCount);
