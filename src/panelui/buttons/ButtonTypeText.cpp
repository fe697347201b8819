/*
 * Holds the definition lines and their file encoding. A load sets the encoding before the lines,
 * and linesChanged fires only when the lines really differ.
 */
#include "panelui/buttons/ButtonTypeText.h"

void ButtonTypeText::setLines(const QStringList& lines) {
    if (Lines == lines)
        return;
    Lines = lines;
    emit linesChanged();
}

QString ButtonTypeText::load(const QString& path) {
    DefinitionFileRead read = readDefinitionFile(path);
    if (!read.ok)
        return read.error;
    Encoding = read.encoding;
    setLines(read.lines);
    return {};
}

QString ButtonTypeText::save(const QString& path) {
    return writeDefinitionFile(path, Lines, Encoding);
}
