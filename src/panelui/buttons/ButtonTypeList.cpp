/*
 * Finds type definitions by counting the lines that hold a ":" and do not continue another line,
 * so an entry of the type list leads back to its line and its template is rejoined from there.
 */
#include "panelui/buttons/ButtonTypeList.h"

namespace ButtonTypes {

namespace {
const QChar Colon = QLatin1Char(':');
} // namespace

bool isDefinitionLine(const QString& line) {
    return line.contains(Colon) && !line.startsWith(ContinuationMark);
}

QStringList names(const QStringList& lines) {
    QStringList found;
    for (const QString& line : lines) {
        if (isDefinitionLine(line))
            found.append(line.left(line.indexOf(Colon)));
    }
    return found;
}

int DefinitionLineIndex(const QStringList& lines, int entry) {
    if (entry < 0)
        return -1;
    int k = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (isDefinitionLine(lines[i]) && k++ == entry)
            return i;
    }
    return -1;
}

std::optional<QString> readTemplate(const QStringList& lines, int entry) {
    int i = DefinitionLineIndex(lines, entry);
    if (i < 0)
        return std::nullopt;
    QString text = lines[i];
    while (text.endsWith(ContinuedMark)) {
        const QString next = lines.value(++i);
        if (!next.startsWith(ContinuationMark))
            return std::nullopt;
        text.chop(ContinuedMark.size());
        // "A:x -->" followed by "<-- y" joins to "A:xy". Past the last line, value() gives an
        // empty string, which fails the mark test.
        text += QStringView(next).mid(ContinuationMark.size());
    }
    return text.mid(text.indexOf(Colon) + 1);
}

} // namespace ButtonTypes
