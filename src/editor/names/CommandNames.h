#pragma once

#include <QString>

#include <optional>

class NameSource;
class Project;

// How names are put together: the group and subgroup names in front of a
// device's name, and the order of sub-item and command in a full command
// name when the event command lists read right to left.
struct NameOptions {
    bool IncludeGroupName = true;
    bool IncludeSubgroupName = true;
    bool rightToLeft = false;
};

// A device's name as lists show it: its node's text after its subgroup's
// and group's, as the options choose, joined by "::".
QString deviceDisplayName(const NameSource& nodes, const NameOptions& options, int device);

// The names the user sees for commands and bus addresses, from the device
// definitions, the object tree's node texts and the broadcast names.
class CommandNames {
public:
    CommandNames(const Project& project, const NameSource& nodes, const NameOptions& options = {})
        : Proj(project)
        , Nodes(nodes)
        , Options(options) {}

    // The command's name at the target device (full form with its sub-item,
    // short form without), the broadcast's name for codes 10-19 to 0.0.0, or
    // "G.S.D::code" in decimal when neither names it.
    QString CommandToText(quint8 group, quint8 subgroup, quint8 device, quint8 code, bool full) const;
    // The full name without the target's own name in front ("Relay 1::Toggle"),
    // for lists that show the device in a column of their own: what
    // CommandToText adds after the device (or after "G.S.D::" when the device
    // does not name the command, so the code in decimal).
    QString CommandOwnText(quint8 group, quint8 subgroup, quint8 device, quint8 code) const;
    // The device's name, "All Devices" for 0.0.0, or "G.S.D" in decimal.
    QString AddressToText(quint8 group, quint8 subgroup, quint8 device) const;

private:
    // The command's text after the device's name, when the device names it.
    std::optional<QString> itemText(int target, quint8 code, bool full) const;
    // The device node's text after its subgroup's and group's, as chosen.
    QString deviceName(int device) const;

    const Project& Proj;
    const NameSource& Nodes;
    NameOptions Options;
};
