#pragma once

#include "editor/names/CommandNamer.h"
#include "editor/watches/WatchLines.h"

#include <QString>

// What the watch list shows for one entry line: the command watched for and
// the devices it comes from and goes to.
struct WatchRow {
    QString caption; // "Watch For"
    QString from;
    QString to;
};

// A command's display name taken apart into the device it names (with the
// group and subgroup in front as the settings show them) and the command
// after it.
struct WatchNameParts {
    QString device;
    QString command;
};

// `deviceName` is the display name of the address the command was named at.
// A name that begins with it and "::" splits there, so a node text holding
// "::" cannot shift the split; any other name (the numeric "1.2.3::7")
// splits at its first "::"; a name without one is all command.
WatchNameParts TakeCaption(const QString& displayName, const QString& deviceName);

// The row of an entry: a broadcast (codes 10 to 19) is named at its source
// and goes to "Any"; a response (above 127) is named at its source and goes
// to its target; a command is named at its target and comes from its source.
WatchRow watchRow(const WatchEntry& entry, const CommandNamer& commandText, const AddressNamer& addressText);
