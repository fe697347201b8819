#pragma once

#include "panelui/export/UnexpandedMacros.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The lines an export collects before it writes them: the file's lines
// proper, the execute lines ("name:commands") and the listen lines (a
// six-character source, then a listen rule).
struct UidLists {
    static inline const QString AnySender = QStringLiteral("??????");
    static inline const QString OwnVariables = QStringLiteral("MYADDR");

    QStringList output;
    QStringList execute;
    QStringList listen;
    UnexpandedMacros macros;
};

// A listen rule with `text` put in after its action word: six characters
// after its first "-" (the "-", the four-letter word and its blank), or
// after the first five characters when it has no "-"; at its end when it is
// shorter than that. `prefix` goes before it all.
QString insertAfterAction(QStringView rule, QStringView text, QStringView prefix = {});
