#pragma once

#include "common/TextBound.h"

#include <QString>

// How long each text of a project may grow. Each bound lies far above what
// a real project holds and low enough that every window that shows the text
// answers at once. A project file with a text past its bound cannot be
// read, no editor grows a text past it, and the writer writes none past it.

// The raw user-interface script: far above any real panel script (a few
// thousand lines of a few hundred characters), and small enough for the
// maker's editor to stay quick and lean, whose cost grows with the lines it
// holds and with the length of the lines it shows.
inline constexpr TextBound RawUiScriptBound{4 * 1024 * 1024, 64 * 1024, 8 * 1024};

// The project memo, a note of a few lines in practice, shown whole in the
// project options' editor, whose showing grows with the lines it holds and
// with the length of the lines it shows: at this bound it shows in a
// fraction of a second.
inline constexpr TextBound ProjectMemoBound{1024 * 1024, 16 * 1024, 8 * 1024};

// A node of the object tree (a group, subgroup, device, sub-item or push
// button), with its tag: names of a few dozen characters in practice. Each
// tree row measures its text, and names of devices are joined into the
// names of commands and addresses.
inline constexpr qsizetype NodeTextBound = 4 * 1024;

// A project copy's name, shown in the copies list and the main window's
// caption: a place's name in practice.
inline constexpr qsizetype CopyNameBound = 4 * 1024;

// A device type's name, in the library and on every device: it names the
// definition's files (TYPE.ini, TYPE.png), and a file system of 255-byte
// names holds no longer one.
inline constexpr qsizetype TypeNameBound = 255 - 4;

// What a window says when an edit would take `what` ("The memo") past its
// bound; the change is not made.
QString tooLongMessage(const QString& what, const TextBound& bound);
QString tooLongMessage(const QString& what, qsizetype length);
// The memo's message, wherever an edit of it is refused.
QString memoTooLongMessage();
