#pragma once

#include <QString>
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
    // The beginning of `text` within the bound, lines joined by LF, for a
    // window that shows a text past it: whole lines while they fit, a line
    // past LineLength cut with the cut mark (ShownText.h), and a last line
    // of the cut mark when lines are left out. It looks only at the text's
    // first 4 * Length code units, however long the text is.
    QString cut(QStringView text) const;
};
