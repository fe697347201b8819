/*
 * Lists the role and variable names that a button template's macros use, for the rows of the
 * Create Buttons tab; each scan keeps the first spelling of a name and skips later ones that
 * differ from it only in letter case.
 */
#include "panelui/buttons/ButtonTemplate.h"

namespace ButtonTemplate {

namespace {

void addDistinct(QStringList& list, const QString& name) {
    if (!list.contains(name, Qt::CaseInsensitive))
        list.append(name);
}

} // namespace

QStringList roles(const QString& text) {
    static const QString Start = QStringLiteral("{DEVICE_");
    QStringList found;
    qsizetype at = text.indexOf(Start);
    while (at >= 0) {
        const qsizetype from = at + Start.size();
        const qsizetype underscore = text.indexOf(QLatin1Char('_'), from);
        const qsizetype close = text.indexOf(QLatin1Char('}'), from);
        // "{DEVICE_Fan_ON}{DEVICE_FAN_OFF}" gives just "Fan", and an unclosed "{DEVICE_Fan_" still
        // gives its role before the scan stops.
        if (underscore >= 0 && (close < 0 || underscore < close))
            addDistinct(found, text.mid(from, underscore - from));
        if (close < 0)
            break;
        at = text.indexOf(Start, close + 1);
    }
    return found;
}

QStringList variables(const QString& text) {
    static const QString Start = QStringLiteral("{STRING_");
    QStringList found;
    qsizetype at = text.indexOf(Start);
    while (at >= 0) {
        const qsizetype from = at + Start.size();
        const qsizetype close = text.indexOf(QLatin1Char('}'), from);
        // An unclosed "{STRING_" ends the scan and names nothing.
        if (close < 0)
            break;
        addDistinct(found, text.mid(from, close - from));
        at = text.indexOf(Start, close + 1);
    }
    return found;
}

} // namespace ButtonTemplate
