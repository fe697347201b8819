#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Replacing a file so that, whatever happens meanwhile (a full disk, a kill,
// a power cut), the file holds either its old or its new content, whole. The
// new content goes into a side file of its own next to it, is flushed to the
// disk and then renamed over the file in one step. Every file the program
// writes whole goes this way, so that a failure always says why in the
// system's words ("No space left on device") for the call that failed.

// How a write ended.
struct FileWriteResult {
    bool ok = true;
    // Why not: the system's words for the call that failed; empty when the
    // content's writer gave up on its own.
    QString reason;
};

// The system's words for an error number.
QString systemReason(int errorNumber);

// Writes the new content of `target` through `write` into a side file of its
// own in the target's folder (SideFile.h) as it is made; `target` stays
// untouched when `write` gives false or the side file cannot be made,
// written or renamed, and the side file is then removed. No other file is
// touched; only a kill leaves the side file behind. A link to a file
// replaces the file it leads to and stays a link; a replaced file keeps its
// permissions. A character device or a pipe cannot be replaced: it is
// written to directly. A folder or a block device is never written.
FileWriteResult replaceFileThrough(const QString& target, const std::function<bool(QIODevice&)>& write);

// Makes `target` a copy of `source` the same way; fails (`target` untouched)
// when `source` cannot be read.
FileWriteResult replaceFileWithCopyOf(const QString& target, const QString& source);
