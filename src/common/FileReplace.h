#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Replacing a file so that, whatever happens meanwhile (a full disk, a kill,
// a power cut), the file holds either its old or its new content, whole. The
// new content goes into a side file next to it, is flushed to the disk and
// then renamed over the file in one step.

// The side file of `target`: the name is fixed so that the leftover of an
// interrupted replacement is found, and removed, by the next one.
QString sideFileOf(const QString& target);

// Writes the new content of `target` through `write` into the side file as it
// is made. False (and `target` untouched) when `write` gives false or the side
// file cannot be written or renamed.
bool replaceFileThrough(const QString& target, const std::function<bool(QIODevice&)>& write);

// Makes `target` a copy of `source` the same way. False (and `target`
// untouched) when `source` cannot be read or the copy cannot be written.
bool replaceFileWithCopyOf(const QString& target, const QString& source);
