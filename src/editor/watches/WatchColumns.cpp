/*
 * Builds the watch list's columns: the three fixed ones, then one parameter column for each name
 * cut from the definition's parameter text.
 */
#include "editor/watches/WatchColumns.h"

namespace WatchColumns {

std::vector<WatchColumn> forParameters(const QString& prms) {
    std::vector<WatchColumn> columns = {
        {QStringLiteral("Watch For"), 100, 0},
        {QStringLiteral("From"), 200, 0},
        {QStringLiteral("To"), 200, 0},
    };
    qsizetype start = 0;
    // Cuts at each "]" or ">": "[Level]<Target>" gives "Level" (tag 0) and "Target" (tag 1). The
    // loop stops at 67 columns.
    for (qsizetype i = 0; i < prms.size() && int(columns.size()) < FirstParameter + MaxParameters; ++i) {
        const QChar c = prms[i];
        if (c != QLatin1Char(']') && c != QLatin1Char('>'))
            continue;
        const QStringView name = QStringView(prms).mid(start, i - start);
        columns.push_back({name.mid(1).toString(), 75, name.startsWith(QLatin1Char('<')) ? 1 : 0});
        start = i + 1;
    }
    return columns;
}

} // namespace WatchColumns
