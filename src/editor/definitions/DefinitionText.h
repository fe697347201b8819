#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Reading one definition file's text and looking values up in it by the line
// scan, the rule that the store's index (IndexedDefinition) follows.

// Honours a UTF-8 or UTF-16 BOM; without one the bytes are Windows-1252, the
// code page that definition files from the field were written in.
QString decodeDefinitionText(const QByteArray& bytes);

// The lines of a decoded text in turn, each without its end: lines end at CR,
// LF or CR LF, and an end at the very end starts no further line.
class DefinitionLines {
public:
    explicit DefinitionLines(QStringView text)
        : Text(text) {}
    // The next line (a view into the text), or nothing after the last.
    std::optional<QStringView> next();

private:
    QStringView Text;
    qsizetype Pos = 0;
};

// The decoded text split into its lines.
QStringList decodeDefinitionLines(const QByteArray& bytes);

// The line scan over a decoded text: only the first block whose header
// matches `section` (case-sensitive, header without its first and last
// character) is searched; the first line in it that begins with key + "="
// gives the untrimmed rest, as a view into the text; nothing when none does.
std::optional<QStringView> scanDefinitionText(QStringView text, QStringView section, QStringView key);

// A device type name is joined into file names and widget names: letters,
// digits and "_" only, and not empty.
bool isValidTypeName(const QString& name);
// The longest type name that names a definition's files (TYPE.ini,
// TYPE.png) on a file system of 255-byte names.
inline constexpr qsizetype TypeNameBound = 255 - 4;
