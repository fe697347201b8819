/*
 * Collects template macros still left in exported lines together with their 0-based line numbers,
 * and turns them into a warning text that names at most MostListed of them.
 */
#include "panelui/export/UnexpandedMacros.h"

#include <algorithm>

namespace {

bool isMacroStart(QStringView rest) {
    return rest.startsWith(u"{DEVICE_") || rest.startsWith(u"{STRING_") || rest.startsWith(u"{ICON}");
}

} // namespace

void UnexpandedMacros::scan(int index, QStringView line) {
    for (qsizetype open = line.indexOf(QLatin1Char('{')); open >= 0;
         open = line.indexOf(QLatin1Char('{'), open + 1)) {
        const QStringView rest = line.mid(open);
        if (!isMacroStart(rest))
            continue;
        // A start with no closing brace later in the line is not reported.
        const qsizetype close = rest.indexOf(QLatin1Char('}'));
        if (close < 0)
            continue;
        // After every entry of this line or an earlier one.
        const qsizetype at = std::upper_bound(Lines.begin(), Lines.end(), index) - Lines.begin();
        Lines.insert(at, index);
        Found.insert(at, QStringLiteral("line %1: %2").arg(index + 1).arg(rest.left(close + 1)));
        // The next search starts just past the closing brace.
        open += close;
    }
}

QString UnexpandedMacros::warning() const {
    if (Found.isEmpty())
        return {};
    QString text = QStringLiteral("These macros were not expanded; the file holds them as they stand:");
    for (qsizetype i = 0; i < Found.size() && i < MostListed; ++i)
        text += QLatin1Char('\n') + Found[i];
    // For example, 23 found gives 20 listed lines and "... and 3 more.".
    if (Found.size() > MostListed)
        text += QStringLiteral("\n... and %1 more.").arg(Found.size() - MostListed);
    return text;
}
