/*
 * Compiles every device's EventsC text into linked command records in its image. EventsLst2EEPROM
 * first plans all devices, parsing each line of every chained event, and stops at the first
 * malformed line before any byte is written. Only then does placeDevice write each device: FreeMap
 * finds first-fit room, ChainWriter writes records and pointers, and a last pass copies the head
 * pointer of each event that runs another event's list. Records that find no room become warning
 * lines, not errors.
 */
#include "editor/chains/EventChain.h"

#include "editor/chains/ChainLayout.h"
#include "editor/chains/CommandLine.h"
#include "editor/definitions/TypeEvents.h"
#include "editor/names/NameSource.h"
#include "editor/project/ByteState.h"
#include "editor/project/Project.h"

#include <algorithm>
#include <vector>

namespace {

struct PlannedCommand {
    quint8 group = 0;
    quint8 subgroup = 0;
    quint8 device = 0;
    quint8 code = 0;
    // ParseExtraData is called without names, so its output starts with the mask and this holds at
    // least one byte.
    Bytes maskAndData; // the mask, then the n data bytes
    QString dataText;  // the same as ParseExtraData wrote it, for the warning
};

struct PlannedEvent {
    QString name;
    int cadr = -1; // -1: no chain
    std::vector<PlannedCommand> commands;
};

struct DevicePlan {
    std::vector<PlannedEvent> events;
    std::vector<int> source;
};

QString malformedLine(const NameSource& names, int device, const QString& event, const QString& line) {
    return QStringLiteral("The command list of event \"%1\" of device \"%2\" holds a malformed line: \"%3\".")
        .arg(event, names.deviceText(device), line);
}

// Reads one device's lists without touching its image, so that a malformed
// line stops the run before anything is written.
bool planDevice(const Project& project, int index, TypeEventsCache& types, const NameSource& names,
                DevicePlan& plan, QString& error) {
    const TDeviceItem& device = project.device(index);
    const TypeEvents& defs = types.get(device.DeviceType);
    const int count = int(defs.cadr.size());
    const int width = device.pointerWidth();
    const int size = int(device.EEPROM.size());
    const std::vector<bool> chain = chainFlags(defs.cadr, count, width, size);
    plan.source = resolveSameAs(device.EventSameAs, chain);
    plan.events.resize(count);
    for (int e = 0; e < count; ++e) {
        PlannedEvent& event = plan.events[e];
        // Events without a chain get only their name; a chained event with no header in EventsC
        // keeps an empty command list.
        event.name = defs.names[e];
        if (!chain[e])
            continue;
        event.cadr = defs.cadr[e];
        const int header = findEventHeader(device.EventsC, event.name);
        if (header < 0)
            continue;
        const int end = eventListEnd(device.EventsC, header);
        event.commands.reserve(end - header - 1);
        for (int l = header + 1; l < end; ++l) {
            const QString& line = device.EventsC[l];
            const std::optional<EventCommand> parsed = parseEventCommand(line);
            if (!parsed) {
                error = malformedLine(names, index, event.name, line);
                return false;
            }
            PlannedCommand command;
            command.group = parsed->group;
            command.subgroup = parsed->subgroup;
            command.device = parsed->device;
            command.code = parsed->code;
            // The sizes come from the line itself, and names resolve against the type's public
            // variables.
            command.dataText =
                ParseExtraData(parsed->data, parsed->minimum, parsed->maximum, false, defs.publicVars);
            command.maskAndData = hexPairsToBytes(command.dataText);
            event.commands.push_back(std::move(command));
        }
    }
    return true;
}

// Bytes that records may use: from the first free address on, those whose
// kind is 0 (unset) or 1 (written by the editor or an earlier run).
class FreeMap {
public:
    FreeMap(const Project& project, int device, int freeStart)
        : Taken(project.device(device).EEPROM.size(), true)
        , First(int(Taken.size())) {
        const ProjectCopies& copies = project.copies();
        for (int i = std::max(freeStart, 0); i < int(Taken.size()); ++i) {
            Taken[i] = ByteState::kind(copies.GetActiveEEByteState(device, i)) > ByteState::UserData;
            if (!Taken[i] && i < First)
                First = i;
        }
    }

    // The first run of `need` free bytes, or -1.
    int find(int need) const {
        // E.g. with need 9, a taken byte 39 and bytes 40 to 48 free, the run reaches 9 at 48 and
        // 40 is returned.
        int run = 0;
        for (int i = First; i < int(Taken.size()); ++i) {
            run = Taken[i] ? 0 : run + 1;
            if (run == need)
                return i - need + 1;
        }
        return -1;
    }

    void take(int from, int length) {
        std::fill(Taken.begin() + from, Taken.begin() + from + length, true);
        while (First < int(Taken.size()) && Taken[First])
            ++First;
    }

private:
    std::vector<bool> Taken;
    int First; // every byte before it is taken
};

class ChainWriter {
public:
    ChainWriter(Project& project, int device)
        : Proj(project)
        , Device(device)
        , Size(int(project.device(device).EEPROM.size()))
        , Width(project.device(device).pointerWidth()) {}

    int width() const { return Width; }

    bool pointer(int at, int value, quint8 kind) {
        // A pointer may not land in the header or run past the image; a two-byte pointer is
        // written high byte first.
        if (at < ImageHeader::Size || at + Width > Size)
            return false;
        if (Width == 2)
            Proj.SetEEPROMByte(Device, at++, quint8(value >> 8), kind);
        Proj.SetEEPROMByte(Device, at, quint8(value), kind);
        return true;
    }

    bool record(int at, const PlannedCommand& command) {
        const int n = int(command.maskAndData.size()) - 1;
        // The room checked includes the next pointer after the data, which record does not write;
        // the following record's pointer call or the closing 0 fills it.
        if (at < ImageHeader::Size || n < 0 || at + EventChain::RecordHead + n + Width > Size)
            return false;
        Proj.SetEEPROMByte(Device, at, command.group, ByteState::UserData);
        Proj.SetEEPROMByte(Device, at + 1, command.subgroup, ByteState::UserData);
        Proj.SetEEPROMByte(Device, at + 2, command.device, ByteState::UserData);
        Proj.SetEEPROMByte(Device, at + 3, command.maskAndData[0], ByteState::UserData);
        Proj.SetEEPROMByte(Device, at + 4, quint8(n + 1), ByteState::UserData);
        Proj.SetEEPROMByte(Device, at + 5, command.code, ByteState::UserData);
        for (int j = 0; j < n; ++j)
            Proj.SetEEPROMByte(Device, at + EventChain::RecordHead + j, command.maskAndData[1 + j],
                               ByteState::UserData);
        return true;
    }

    void copyPointer(int from, int to) {
        if (from + Width > Size || to + Width > Size)
            return;
        const Bytes& image = Proj.device(Device).EEPROM;
        for (int k = 0; k < Width; ++k)
            Proj.SetEEPROMByte(Device, to + k, image[from + k], ByteState::UserData);
    }

private:
    Project& Proj;
    int Device;
    int Size;
    int Width;
};

QString warningLine(const NameSource& names, int device, const QString& event, const QString& data) {
    return names.groupText(device) + QStringLiteral("::") + names.subgroupText(device) +
           QStringLiteral("::") + names.deviceText(device) + QStringLiteral("::") + event +
           QStringLiteral(">>") + data;
}

void placeDevice(Project& project, int index, const DevicePlan& plan, const NameSource& names,
                 QStringList& notFitted) {
    const TDeviceItem& device = project.device(index);
    ChainWriter write(project, index);
    const int w = write.width();
    // Free bytes start no lower than the header, even when EEPROMFreeStart is smaller.
    FreeMap free(project, index, std::max<int>(device.EEPROMFreeStart, ImageHeader::Size));
    const int count = int(plan.events.size());

    for (int e = 0; e < count; ++e) {
        const PlannedEvent& event = plan.events[e];
        if (event.cadr < 0)
            continue;
        // link is the address of the pointer slot the next record hangs from: first the event's
        // CAdr, then each placed record's next pointer.
        int link = event.cadr;
        for (const PlannedCommand& command : event.commands) {
            const int n = int(command.maskAndData.size()) - 1;
            // More than 254 data bytes cannot be counted by the length byte and are never placed;
            // the run sought includes the next pointer, so n = 2 with one-byte pointers needs 9
            // bytes.
            const int start = n <= EventChain::MaxDataBytes ? free.find(EventChain::RecordHead + n + w) : -1;
            if (start < 0 || !write.pointer(link, start, ByteState::UserData) ||
                !write.record(start, command)) {
                notFitted.append(warningLine(names, index, event.name, command.dataText));
                // A record that does not fit is skipped and the chain continues from the same
                // link, so later commands still join it.
                continue;
            }
            free.take(start, EventChain::RecordHead + n + w);
            // With the record at 40 and n = 2, the next pointer sits at 48.
            link = start + EventChain::RecordHead + n;
        }
        // A chain with records ends with a 0 after its last one; an event with its own but empty
        // list gets a 0 at CAdr marked as definition bytes; an event using another's list is left
        // for the loop below.
        if (link != event.cadr)
            write.pointer(link, 0, ByteState::UserData);
        else if (plan.source[e] == e)
            write.pointer(event.cadr, 0, ByteState::Definition);
    }
    // Runs after every chain of the device is placed, since a source event can come later than the
    // events that share its list.
    for (int e = 0; e < count; ++e) {
        const int source = plan.source[e];
        if (source != e && plan.events[e].cadr >= 0)
            write.copyPointer(plan.events[source].cadr, plan.events[e].cadr);
    }
}

} // namespace

ChainCompileResult EventsLst2EEPROM(Project& project, const NameSource& names) {
    ChainCompileResult result;
    TypeEventsCache types(project.store());
    std::vector<DevicePlan> plans(project.deviceCount());
    for (int d = 0; d < project.deviceCount(); ++d) {
        // The first malformed line ends the run with result.error set and no image changed.
        if (!planDevice(project, d, types, names, plans[d], result.error))
            return result;
    }
    for (int d = 0; d < project.deviceCount(); ++d)
        placeDevice(project, d, plans[d], names, result.notFitted);
    return result;
}
