#pragma once

#include "editor/download/ZipLimits.h"

#include <QString>
#include <QStringView>

#include <vector>

class ZipReader;

// What becomes of one entry of a downloaded archive.
enum class EntryAction {
    Write,  // a definition or icon of the devices folder
    Skip,   // anything else harmless (folders, sub-folders, other files): not written
    Refuse, // a name that reaches outside the folder: the whole archive is refused
};

struct EntryVerdict {
    EntryAction Action = EntryAction::Skip;
    QString Reason; // for Refuse: why, naming the entry
};

// Judges an entry by its name alone. Refused: no name, a backslash, an
// absolute path, a drive letter, a ".." step. Written: a plain file name
// whose stem is letters, digits and "_" and whose extension is "ini" or
// "png". Everything else is skipped.
EntryVerdict checkEntryName(QStringView name);

// One file that an archive will write into the devices folder.
struct PlannedFile {
    quint64 Index = 0; // entry index in the archive
    QString Name;      // file name in the folder
    qint64 Size = 0;   // unpacked size the archive declares
};

// The files to write, or why the archive is refused.
struct ArchivePlan {
    QString Error;
    std::vector<PlannedFile> Files; // archive order
    bool ok() const { return Error.isEmpty(); }
};

// Checks every entry before anything is written: the number of entries, each
// name, symbolic links, encryption, the compression method, and the declared
// sizes against the limits (each file, the total, the packing ratio). The
// reader has refused an archive that names one entry twice; the unpacking
// checks each entry's size and CRC.
ArchivePlan planArchive(const ZipReader& archive, const ZipLimits& limits);
