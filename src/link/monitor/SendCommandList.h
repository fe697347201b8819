#pragma once

// What the send command dialog offers: every named broadcast of the project,
// then every command that each device's definition declares, in device-index
// order, each with its target address, code and data sizes.
#include <QString>

#include <array>
#include <vector>

class CommandNames;
class Project;

struct SendEntry {
    QString name;                    // as the command list shows it
    quint8 minimum = 0;              // data bytes the command takes at least
    quint8 maximum = 0;              // and at most
    std::array<quint8, 3> address{}; // group, subgroup, device; 0.0.0 for a broadcast
    quint8 code = 0;

    // The entry in hex: minimum, maximum, address, code ("0202" "010203" "10").
    QString sendText() const;
};

namespace SendCommandList {

std::vector<SendEntry> build(const Project& project, const CommandNames& names);
// The entry whose name equals `name`, letter case ignored; -1 when none does.
int indexOf(const std::vector<SendEntry>& entries, const QString& name);

} // namespace SendCommandList
