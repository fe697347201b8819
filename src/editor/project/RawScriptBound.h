#pragma once

#include <QStringView>

// How large a text may grow: in all, in UTF-16 code units with every line
// break counted as a CR LF; in lines (a break after the last line starts no
// further one); and in one line, without its break. Lines end at CR LF, LF
// or CR, as the raw script splits them.
struct TextBound {
    qsizetype Length = 0;
    qsizetype Lines = 0;
    qsizetype LineLength = 0;

    bool holds(QStringView text) const;
};

// The raw user-interface script's bound: far above any real panel script
// (a few thousand lines of a few hundred characters), and small enough for
// the maker's editor to stay quick and lean, whose cost grows with the lines
// it holds and with the length of the lines it shows. A project file whose
// script passes it cannot be read, and the maker grows none past it.
inline constexpr TextBound RawUiScriptBound{4 * 1024 * 1024, 64 * 1024, 8 * 1024};
