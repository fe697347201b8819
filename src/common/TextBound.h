#pragma once

#include <QStringView>

// How large a text may grow: in all, in UTF-16 code units with every line
// break counted as a CR LF; in lines (a break after the last line starts no
// further one); and in one line, without its break. Lines end at CR LF, LF
// or CR.
struct TextBound {
    qsizetype Length = 0;
    qsizetype Lines = 0;
    qsizetype LineLength = 0;

    bool holds(QStringView text) const;
};
