#pragma once

#include "common/UniqueFd.h"

#include <QString>

// A file of the program's own, made beside the files a write will replace
// or place, to hold the new content until it is complete. Its name is
// fresh for each one and never a user's: it is created only where no file
// of that name stands (any file or link there is left alone and another
// name is tried), so a side file can be removed without a second thought.
// The name is hidden and short, whatever the name of the file it will
// become: ".ovira-" and six letters or digits, 13 characters, within the
// 14 that every POSIX file system holds.
struct SideFile {
    UniqueFd Fd;   // open for writing; invalid when none could be made
    QString Path;  // its path in the folder
    int Error = 0; // why none could be made (an error number)
    bool made() const { return Fd.valid(); }
};

// Makes a new, empty side file in `folder` with the permissions a new file
// gets there (0666 less the process's mask).
SideFile makeSideFile(const QString& folder);
