#pragma once

#include <QtGlobal>

// What a downloaded archive may be and unpack to. Definitions are small text files
// with a small icon; a manufacturer's whole range fits well inside these,
// while a ZIP bomb is refused before it fills the disk.
struct ZipLimits {
    static constexpr qint64 MB = 1024 * 1024;

    qint64 MaxArchiveSize = 256 * MB; // the archive itself, as downloaded
    int MaxEntries = 10000;           // entries of any kind, written or not
    qint64 MaxEntrySize = 32 * MB;    // one unpacked file
    qint64 MaxTotalSize = 512 * MB;   // all files written from one archive
    int MaxRatio = 100;               // unpacked size over packed size ...
    qint64 RatioFloor = 1 * MB;       // ... for entries larger than this
};
