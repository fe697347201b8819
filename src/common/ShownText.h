#pragma once

#include <QString>
#include <QStringView>

// How much of a project's text a window shows in a row of a tree or list, a
// field, a title or a message: far more than any view is wide, and little
// enough that a window with thousands of such rows lays them out at once,
// however long the texts grow. A longer text is shown as its beginning and
// an ellipsis; what is kept and written is always the whole text.
inline constexpr qsizetype ShownTextLength = 256;
inline constexpr QChar CutMark = QChar(0x2026); // "…"

// The text as a window shows it: whole up to `length` characters, else its
// first `length` (a surrogate pair is not split) and the cut mark.
QString shownText(QStringView text, qsizetype length = ShownTextLength);
// The same, sharing the string when it is shown whole.
QString shownText(const QString& text, qsizetype length = ShownTextLength);
