#pragma once

#include <QString>
#include <QtGlobal>

struct zip_error;
struct zip_source;

// A libzip source over an archive file that reads it through a window of
// `windowBytes`: libzip's own file source goes through stdio's small buffer
// and seeks before every entry, which costs a system call per few kilobytes.
// Reads as large as the window go straight into libzip's buffer. The file is
// opened here and closed when libzip frees the source; nullptr with `error`
// set when it cannot be opened.
inline constexpr qint64 ZipFileWindowBytes = 1024 * 1024;
zip_source* makeZipFileSource(const QString& path, zip_error* error, qint64 windowBytes = ZipFileWindowBytes);
