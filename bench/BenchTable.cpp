/*
 * Keeps one row per road in a process-wide vector and renders the rows as a table with a pipe
 * between columns, a dashed rule under the header and any notes beneath. compare and belowLimit
 * build rows, add stores them, and holds decides each row's yes or NO from its ratio, bound and
 * target.
 */
#include "BenchTable.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace BenchTable {

namespace {

// Function-local static, so rows from every benchmark gather here until text() renders them.
std::vector<Row>& rows() {
    static std::vector<Row> table;
    return table;
}

QString ratioText(const Row& row) {
    // A ratio of zero or less shows as "-", except on power rows and Below rows, where the number
    // itself is printed.
    return row.ratio > 0 || row.isPower || row.bound == Bound::Below ? QString::number(row.ratio, 'f', 2)
                                                                     : QStringLiteral("-");
}

QString targetText(const Row& row) {
    const QString bound = row.bound == Bound::AtMost    ? QStringLiteral("<= ")
                          : row.bound == Bound::AtLeast ? QStringLiteral(">= ")
                                                        : QStringLiteral("< ");
    return bound + QString::number(row.target, 'g', 3);
}

} // namespace

void add(const Row& row) {
    auto& table = rows();
    // A row with the same road replaces the earlier one and keeps its place, so a benchmark run
    // several times leaves only its last result.
    const auto same =
        std::find_if(table.begin(), table.end(), [&](const Row& r) { return r.road == row.road; });
    if (same != table.end())
        *same = row;
    else
        table.push_back(row);
}

Row compare(const QString& road, double figureValue, double floorValue, const QString& unit,
            const QString& floorName, double target, Bound bound) {
    Row row;
    row.road = road;
    row.figure = figure(figureValue, unit);
    row.floor = figure(floorValue, unit) + QStringLiteral(" (") + floorName + QLatin1Char(')');
    // A floor of zero or less gives ratio 0, which holds() rejects for AtMost and AtLeast rows; a
    // figure of 12 against a floor of 10 gives 1.2.
    row.ratio = floorValue > 0 ? figureValue / floorValue : 0;
    row.target = target;
    row.bound = bound;
    return row;
}

Row belowLimit(const QString& road, double figureValue, double limit, const QString& unit) {
    // The ratio figure/limit must stay below 1: 80 ms against a limit of 100 ms gives 0.80, which
    // holds.
    return compare(road, figureValue, limit, unit, QStringLiteral("the limit"), 1.0, Bound::Below);
}

QString figure(double value, const QString& unit) {
    const QLocale english(QLocale::English);
    const double magnitude = std::abs(value);
    // 123.4 becomes "123", 12.34 "12.3" and 1.234 "1.23"; the English locale adds group
    // separators, as in "1,234".
    const int decimals = magnitude >= 100 ? 0 : magnitude >= 10 ? 1 : 2;
    return english.toString(value, 'f', decimals) + QLatin1Char(' ') + unit;
}

bool holds(const Row& row) {
    // A missing ratio fails, except on power rows and Below rows.
    if (row.ratio <= 0 && !row.isPower && row.bound != Bound::Below)
        return false;
    switch (row.bound) {
    case Bound::AtMost:
        return row.ratio <= row.target;
    case Bound::AtLeast:
        return row.ratio >= row.target;
    case Bound::Below:
        return row.ratio < row.target;
    }
    // Reached only for a value outside the three bounds.
    return false;
}

QString text() {
    const auto& table = rows();
    if (table.empty())
        return {};
    const QStringList header{QStringLiteral("road"),  QStringLiteral("figure"), QStringLiteral("floor"),
                             QStringLiteral("ratio"), QStringLiteral("target"), QStringLiteral("holds")};
    std::vector<QStringList> lines{header};
    for (const Row& row : table)
        lines.push_back({row.road, row.figure, row.floor, ratioText(row), targetText(row),
                         holds(row) ? QStringLiteral("yes") : QStringLiteral("NO")});
    std::vector<qsizetype> widths(header.size(), 0);
    for (const QStringList& line : lines) {
        for (qsizetype c = 0; c < line.size(); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], line[c].size());
    }
    QString out;
    for (size_t l = 0; l < lines.size(); ++l) {
        QStringList cells;
        for (qsizetype c = 0; c < lines[l].size(); ++c)
            cells << lines[l][c].leftJustified(widths[size_t(c)]);
        // trimmed drops the padding after the last column.
        out += cells.join(QStringLiteral(" | ")).trimmed() + QLatin1Char('\n');
        if (l == 0) {
            QStringList rule;
            for (const qsizetype w : widths)
                rule << QString(w, QLatin1Char('-'));
            // "-+-" is as long as " | ", so the rule's crossings line up with the column
            // separators.
            out += rule.join(QStringLiteral("-+-")) + QLatin1Char('\n');
        }
    }
    QStringList notes;
    for (const Row& row : table) {
        if (!row.note.isEmpty())
            notes << QStringLiteral("- ") + row.road + QStringLiteral(": ") + row.note;
    }
    if (!notes.isEmpty())
        out += QLatin1Char('\n') + notes.join(QLatin1Char('\n')) + QLatin1Char('\n');
    return out;
}

} // namespace BenchTable
