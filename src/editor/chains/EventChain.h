#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class DefinitionStore;
class DeviceAddressIndex;
class NameSource;
class Project;

// Event command chains: each event's command pointer (at its `CAdr`) leads to
// linked records in the device's image. A record is the target group,
// subgroup and device address, the variable mask, n + 1, the command code, n
// data bytes and the next pointer (0 after the last). Pointers take one byte
// in images of up to 256 bytes, two (high byte first) in larger ones.
namespace EventChain {
inline constexpr int MinPointer = 9;     // pointers of 8 or less mean "no records"
inline constexpr int RecordHead = 6;     // address, mask, length, code
inline constexpr int MaxDataBytes = 254; // the length byte holds n + 1
} // namespace EventChain

struct ChainCompileResult {
    // The low-EEPROM warning's lines: group::subgroup::device::event>>data.
    QStringList notFitted;
    // Set when an event command line is malformed; then no image was changed.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Rebuilds every device's chains from its EventsC with a first-fit placement
// from `EEPROMFreeStart` over bytes whose kind is 0 or 1. Unchanged lists give
// the same bytes, so their byte states stay in sync.
ChainCompileResult EventsLst2EEPROM(Project& project, const NameSource& names);

// Appends to every device's EventsC, for an opened project, each event's
// header and, for events with their own list, one line per record of its
// chain. Pointers from a file are followed only inside the image, and a cycle
// ends after as many records as the image can hold. `EventSameAs` entries that
// name no event, or an event without a chain, are set to the event itself.
void decodeAllDeviceEvents(Project& project);
