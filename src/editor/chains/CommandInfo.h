#pragma once

#include <QString>

class DefinitionStore;

// The texts that the command panel shows for an item of a device's
// definition: a command, a broadcast or a public variable.
namespace CommandInfo {

enum class Kind { Command, Broadcast, Variable };

struct Texts {
    QString description; // the description memo
    QString parameters;  // the parameter label
    int code = -1;       // a command's code (Valu; 255 when not a byte), else -1
};

// The item of the section with this Name (the first), -1 when none.
int indexOf(const DefinitionStore& store, const QString& type, Kind kind, const QString& name);
// The section's item count, 0 for an unknown type.
int count(const DefinitionStore& store, const QString& type, Kind kind);
QString name(const DefinitionStore& store, const QString& type, Kind kind, int index);

// The texts of item `index`; the caller checks the index against count().
Texts texts(const DefinitionStore& store, const QString& type, Kind kind, int index);

// "Input parameter" with "s" unless the size is "1", " [" size " byte(s)]",
// a line of forty dashes, and the description with "~" as line breaks.
QString parameterBlock(const QString& heading, const QString& size, const QString& text);

// The prefix of a broadcast's entry for the send command dialog.
inline const QString BroadcastPrefix = QStringLiteral("BROADCAST::");

} // namespace CommandInfo
