#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading one definition file's text and looking values up in it. The store
// keeps the lines and interprets them only on a read.

// Honours a UTF-8 or UTF-16 BOM; without one the bytes are Windows-1252, the
// code page that definition files from the field were written in. Lines end at
// CR, LF or CR LF.
QStringList decodeDefinitionLines(const QByteArray& bytes);

// The line scan: only the first block whose header matches `section`
// (case-sensitive, header without its first and last character) is searched;
// the first line in it that begins with key + "=" gives the untrimmed rest.
QString scanDefinitionValue(const QStringList& lines, const QString& section, const QString& key,
                            const QString& def);

// A device type name is joined into file names and widget names: letters,
// digits and "_" only, and not empty.
bool isValidTypeName(const QString& name);
