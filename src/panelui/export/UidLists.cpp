#include "panelui/export/UidLists.h"

#include <algorithm>

QString insertAfterAction(QString rule, const QString& text) {
    // Past the "-", the four-letter action word and its blank.
    const qsizetype at = rule.indexOf(QLatin1Char('-')) + 6;
    return rule.insert(std::min(at, rule.size()), text);
}
