/*
 * Joins a button line's get-state command to each of its menu commands by counting the commas in
 * the part before the first ":". One template writes the result either into a new string or into
 * the export's lines.
 */
#include "panelui/export/AddGetToItem.h"

#include "panelui/export/UidLists.h"
#include "panelui/script/ButtonLine.h"

namespace {

// For a string of its own and for the export's lines alike.
template <typename Out> void appendJoined(Out& out, QStringView line) {
    // The scan needs a comma before the get field, and it needs the menu to be the last field,
    // running up to the ":".
    static_assert(ButtonLine::GetCommandField > 0 && ButtonLine::MenuField == ButtonLine::FieldCount - 1);
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    const QStringView fields = colon < 0 ? QStringView() : line.left(colon);
    // The fields are found by their commas, so a button line is taken apart
    // without a list of its pieces.
    int commas = 0;
    qsizetype getStart = 0, getEnd = 0, menuStart = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i] != QLatin1Char(','))
            continue;
        ++commas;
        // Field k starts after the k-th comma, so the get command lies between comma number
        // GetCommandField and the next comma.
        if (commas == ButtonLine::GetCommandField)
            getStart = i + 1;
        else if (commas == ButtonLine::GetCommandField + 1)
            getEnd = i;
        if (commas == ButtonLine::MenuField)
            menuStart = i + 1;
    }
    if (colon < 0 || commas != ButtonLine::FieldCount - 1 || getEnd == getStart) {
        out += line;
        return;
    }
    const QStringView get = fields.sliced(getStart, getEnd - getStart);
    out += fields.left(menuStart);
    // With menu "M1;;M2" and get command G this writes "M1-G;;M2-G": empty commands stay empty and
    // every ";" is kept.
    for (QStringView menu = fields.sliced(menuStart);;) {
        const qsizetype semicolon = menu.indexOf(QLatin1Char(';'));
        const QStringView command = semicolon < 0 ? menu : menu.left(semicolon);
        if (!command.isEmpty()) {
            out += command;
            out += QLatin1Char('-');
            out += get;
        }
        if (semicolon < 0)
            break;
        out += QLatin1Char(';');
        menu = menu.sliced(semicolon + 1);
    }
    out += line.sliced(colon);
}

} // namespace

QString AddGetToItem(QStringView line) {
    QString out;
    out.reserve(line.size());
    appendJoined(out, line);
    return out;
}

void appendWithGet(UidLines& out, QStringView line) {
    appendJoined(out, line);
}
