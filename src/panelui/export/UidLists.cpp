#include "panelui/export/UidLists.h"

#include <algorithm>

QString insertAfterAction(QStringView rule, QStringView text, QStringView prefix) {
    // Past the "-", the four-letter action word and its blank.
    const qsizetype at = std::min(rule.indexOf(QLatin1Char('-')) + 6, rule.size());
    QString out;
    out.reserve(prefix.size() + rule.size() + text.size());
    out += prefix;
    out += rule.left(at);
    out += text;
    out += rule.mid(at);
    return out;
}
