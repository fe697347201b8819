#include "panelui/export/AddGetToItem.h"

#include "panelui/script/ButtonLine.h"

#include <QStringList>

QString AddGetToItem(QStringView line) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return line.toString();
    // Views into the line: a button line is taken apart without a copy of its pieces.
    const QList<QStringView> fields = line.left(colon).split(QLatin1Char(','));
    if (fields.size() != ButtonLine::FieldCount || fields[ButtonLine::GetCommandField].isEmpty())
        return line.toString();
    const QStringView get = fields[ButtonLine::GetCommandField];
    const QList<QStringView> menu = fields[ButtonLine::MenuField].split(QLatin1Char(';'));

    QString out;
    out.reserve(line.size() + menu.size() * (get.size() + 1));
    for (int f = 0; f < ButtonLine::MenuField; ++f) {
        out += fields[f];
        out += QLatin1Char(',');
    }
    for (qsizetype j = 0; j < menu.size(); ++j) {
        if (!menu[j].isEmpty()) {
            out += menu[j];
            out += QLatin1Char('-');
            out += get;
        }
        if (j + 1 < menu.size())
            out += QLatin1Char(';');
    }
    out += line.mid(colon);
    return out;
}
