#pragma once

#include <QString>
#include <QStringList>

// How a button-type definition file is encoded: its byte-order mark, or the
// 8-bit code page (Windows-1252) when it has none.
enum class DefinitionEncoding { Ansi, Utf8, Utf16Le, Utf16Be };

struct DefinitionFileRead {
    bool ok = false;
    QStringList lines;
    DefinitionEncoding encoding = DefinitionEncoding::Ansi;
    QString error; // why the file could not be read
};

// Definition files are a few kilobytes; a larger one is no definition file.
inline constexpr qint64 MaxDefinitionFileSize = 4 * 1024 * 1024;

// Reads the lines (CR, LF and CR LF end a line) in the encoding its mark names.
DefinitionFileRead readDefinitionFile(const QString& path);

// Writes each line with CR LF in `encoding`, with its mark. A text that the
// 8-bit code page cannot hold is written as UTF-8 with its mark instead of
// losing characters; `written` (when given) tells the encoding used. The old
// file is replaced only when the whole text was written. Empty on success,
// else the error.
QString writeDefinitionFile(const QString& path, const QStringList& lines, DefinitionEncoding encoding,
                            DefinitionEncoding* written = nullptr);
