#pragma once

#include "common/TextBound.h"

#include <QString>

// How long the editors let each text of a project grow. Each bound lies far
// above what a real project holds and low enough that the editor showing
// the text answers at once.
//
// Only the raw user-interface script is held to its bound everywhere: a
// project file with a longer one cannot be read, and none is written. The
// other texts may be of any length in a file (its size bounds them): a
// longer one is read and written whole; the windows show its beginning, and
// its editor shows it read-only, so that no edit drops a part it does not
// show.

// The raw user-interface script: far above any real panel script (a few
// thousand lines of a few hundred characters), and small enough for the
// maker's editor to stay quick and lean, whose cost grows with the lines it
// holds and with the length of the lines it shows.
inline constexpr TextBound RawUiScriptBound{4 * 1024 * 1024, 64 * 1024, 8 * 1024};

// The project memo, a note of a few lines in practice, shown in the project
// options' editor, whose showing grows with the lines it holds and with the
// length of the lines it shows: at this bound it shows in a fraction of a
// second.
inline constexpr TextBound ProjectMemoBound{1024 * 1024, 16 * 1024, 8 * 1024};

// A node of the object tree (a group, subgroup, device, sub-item or push
// button), with its tag, as the name edit edits it: names of a few dozen
// characters in practice.
inline constexpr qsizetype NodeTextBound = 4 * 1024;

// A project copy's name, as the copies window edits it: a place's name in
// practice.
inline constexpr qsizetype CopyNameBound = 4 * 1024;

// What a window says when an edit would take `what` ("The memo") past its
// bound; the change is not made.
QString tooLongMessage(const QString& what, const TextBound& bound);
QString tooLongMessage(const QString& what, qsizetype length);
// The memo's message, wherever an edit of it is refused.
QString memoTooLongMessage();

// The status line's note for a text of `length` characters past its editor's
// bound, which the editor shows cut and read-only: `what` is "The memo", say.
QString tooLongToEditNote(const QString& what, qsizetype length);
