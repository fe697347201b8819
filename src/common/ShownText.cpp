/*
 * Shortens a text for display without splitting a surrogate pair.
 */
#include "common/ShownText.h"

QString shownText(QStringView text, qsizetype length) {
    if (text.size() <= length)
        return text.toString();
    qsizetype kept = length;
    // For example, with length 256 and a high surrogate at index 255, only 255 units are kept
    // before the cut mark.
    if (kept > 0 && text[kept - 1].isHighSurrogate())
        --kept;
    return text.left(kept).toString() + CutMark;
}

QString shownText(const QString& text, qsizetype length) {
    return text.size() <= length ? text : shownText(QStringView(text), length);
}
