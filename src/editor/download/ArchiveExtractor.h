#pragma once

#include "editor/download/ZipLimits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

// What unpacking one archive did.
struct ExtractResult {
    QString Error;          // why the archive was refused, empty when it was unpacked
    QStringList Written;    // file names now in the folder, in the order they were placed
    bool Cancelled = false; // a cancel stopped it before anything was placed
    bool ok() const { return Error.isEmpty() && !Cancelled; }
};

// Unpacks a downloaded archive into the (flat) devices folder `dir`.
//
// The archive is checked completely first (planArchive); then every file is
// unpacked into a side file of its own beside its place (SideFile.h), its
// length and CRC checked, and only when all of them are complete are they
// renamed into place, replacing files of the same name. A refused archive
// therefore leaves the folder as it was, and no file is ever seen
// half-written; the side file's short name lets a definition of any type
// name that a file name can hold be unpacked.
// Entries that are not definitions or icons are not written.
ExtractResult extractArchive(const QByteArray& archive, const QString& dir, const ZipLimits& limits = {});
// The same for the archive file at `path`, which is read as it is unpacked.
// Setting `cancel` (from any thread) stops the unpacking before the files
// are placed; what was unpacked so far is removed.
ExtractResult extractArchiveFile(const QString& path, const QString& dir, const ZipLimits& limits = {},
                                 const std::atomic<bool>* cancel = nullptr);
