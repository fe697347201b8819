#pragma once

#include "editor/projectfile/ProjectFileData.h"

#include <optional>

// Encodes a project into the bytes of a project file. Nothing is encoded that
// the reader could not read back: a copy whose entries do not match the
// devices, a device node without a device, an active copy outside the list,
// more of anything than a file may hold, a raw script past its bound
// (ProjectTextBounds.h), a type name longer than a definition's file name
// can be or one with a mark byte gives no bytes. Code units that the file
// uses as marks are left out of the texts; every other text is written
// whole, however long.
std::optional<QByteArray> encodeProjectFile(const ProjectFileView& project);
std::optional<QByteArray> encodeProjectFile(const ProjectFileData& data);

// Writes the project to `path` through a side file of its own that replaces
// the old file only when everything was written, so a failed or interrupted
// save never destroys the previous one, nor any other file beside it; the
// bytes go to the disk as they are encoded, never all held at once. With
// `makeBackup`, an existing file is first copied to `path` + ".bak" the same
// way, so the old backup also survives any failure (a failed copy is
// ignored). False when nothing was saved.
bool saveProjectFile(const QString& path, const ProjectFileView& project, bool makeBackup);
bool saveProjectFile(const QString& path, const ProjectFileData& data, bool makeBackup);
