#include "panelui/export/AddGetToItem.h"

#include "panelui/script/ButtonLine.h"

#include <QStringList>

QString AddGetToItem(const QString& line) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return line;
    const QStringList fields = line.left(colon).split(QLatin1Char(','));
    if (fields.size() != ButtonLine::FieldCount || fields[ButtonLine::GetCommandField].isEmpty())
        return line;
    const QString& get = fields[ButtonLine::GetCommandField];
    const QStringList menu = fields[ButtonLine::MenuField].split(QLatin1Char(';'));

    QString out;
    out.reserve(line.size() + menu.size() * (get.size() + 1));
    for (int f = 0; f < ButtonLine::MenuField; ++f)
        out += fields[f] + QLatin1Char(',');
    for (qsizetype j = 0; j < menu.size(); ++j) {
        if (!menu[j].isEmpty())
            out += menu[j] + QLatin1Char('-') + get;
        if (j + 1 < menu.size())
            out += QLatin1Char(';');
    }
    out += QStringView(line).mid(colon);
    return out;
}
