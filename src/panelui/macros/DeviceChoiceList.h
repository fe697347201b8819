#pragma once

#include "editor/project/DeviceKey.h"
#include "panelui/macros/DeviceMacros.h"

#include <QString>
#include <QStringList>

#include <vector>

class NameSource;
class Project;
struct NameOptions;

// One entry of the device choice list: a device, or one of the sub-items
// that its definition's FCUI SubItems names.
struct DeviceChoice {
    QString text;
    QString listKey;  // "3-" for device 3, "3-1" for its sub-item ordinal 1
    int device = -1;  // the device index when the list was built
    int subItem = -1; // the ordinal within SubItems, -1 for the device entry
    DeviceKey key;    // the device, whatever happens to the list since
};

// A snapshot of the project's devices for the maker's device choices, made
// each time the maker window is shown, with its parallel list of keys.
class DeviceChoiceList {
public:
    static inline const QString Separator = QStringLiteral("::");

    DeviceChoiceList() = default;
    static DeviceChoiceList build(const Project& project, const NameSource& nodes,
                                  const NameOptions& options);

    int count() const { return int(Entries.size()); }
    const std::vector<DeviceChoice>& entries() const { return Entries; }
    const DeviceChoice& entry(int index) const { return Entries[index]; }
    bool isIndex(int index) const { return index >= 0 && index < count(); }
    QStringList texts() const;
    // `DevSubItm`: the keys in list order.
    QStringList keys() const;
    // The position of a key, -1 when no entry has it.
    int indexOfKey(const QString& key) const;
    // Where the device of entry `index` is in the project now, -1 when it
    // was deleted since the list was made.
    int currentDevice(const Project& project, int index) const;
    // The device of entry `index` as the macros address it now. Empty, or
    // the message to show when the device was deleted since the list was
    // made (`device` is then left as it was).
    QString macroDevice(const Project& project, int index, MacroDevice& device) const;

    // Definitions that name sub-items their devices lack: one line per
    // device type, for a message. Such sub-items get no entry.
    const QStringList& problems() const { return Problems; }

private:
    std::vector<DeviceChoice> Entries;
    QStringList Problems;
};
