#pragma once

#include "panelui/buttons/DefinitionTextFile.h"

#include <QObject>
#include <QStringList>

// The button-type definitions as the "Definitions" tab edits them: text lines
// that live for the whole run (they are not part of a project), and the
// encoding of the file last read into them, which a save writes again.
class ButtonTypeText : public QObject {
    Q_OBJECT
public:
    explicit ButtonTypeText(QObject* parent = nullptr)
        : QObject(parent) {}

    const QStringList& lines() const { return Lines; }
    void setLines(const QStringList& lines);
    DefinitionEncoding encoding() const { return Encoding; }

    // Replaces the lines by the file's; empty on success, else the error,
    // and the lines stay as they were.
    QString load(const QString& path);
    // Writes the lines in the encoding of the file last read (or the 8-bit
    // code page, UTF-8 when it cannot hold them); empty or the error.
    QString save(const QString& path);

signals:
    void linesChanged();

private:
    QStringList Lines;
    DefinitionEncoding Encoding = DefinitionEncoding::Ansi;
};
