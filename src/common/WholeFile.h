#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file through a side file beside it that replaces the file
// only when every byte is written (replaceFileThrough), so a failed write
// never leaves half a file over an earlier one. Empty on success, else the
// message to show, which says why in the system's words.
QString writeWholeFile(const QString& path, const QByteArray& bytes);

// The message for a file that could not be written, with the system's reason.
QString cannotWriteFile(const QString& path, const QString& reason);
