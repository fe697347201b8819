#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The button types in the definition text: which lines define a type, the
// type list made from them, and a type's template joined from its lines.
namespace ButtonTypes {

// A line ending in ContinuedMark goes on in the next line, which starts with
// ContinuationMark; the two marks are dropped and the parts joined directly.
inline const QString ContinuedMark = QStringLiteral(" -->");
inline const QString ContinuationMark = QStringLiteral("<-- ");

inline const QString InvalidData = QStringLiteral("Button type data is not valid.");

// A line with a ":" that does not continue another one: the text before the
// first ":" names the type.
bool isDefinitionLine(const QString& line);

// The type names in text order; entry k of the list is the k-th definition
// line, whatever blank or colon-less lines stand between.
QStringList names(const QStringList& lines);

// `DefinitionLineIndex`: the line of entry `entry`, -1 when there is none.
int DefinitionLineIndex(const QStringList& lines, int entry);

// The template of entry `entry`: its definition line joined with its
// continuation lines, the text after the first ":". None when the entry has
// no definition line or a line ending in ContinuedMark is the last line or
// is followed by a line without ContinuationMark.
std::optional<QString> readTemplate(const QStringList& lines, int entry);

} // namespace ButtonTypes
