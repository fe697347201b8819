/*
 * Compiles each device's textual event lists into linked chains of records in its EEPROM image,
 * and decodes such chains back into text. EventsLst2EEPROM first plans every device, so a
 * malformed line stops the run before any byte is written. It then places records in free bytes
 * and links them from each event's pointer. Decoding walks the chains and appends lines to
 * EventsC. Both directions read definitions through TypeEventsCache and resolve EventSameAs, so an
 * event that shares another's list gets that list's pointer.
 */
#include "editor/EventChain.h"

#include "editor/ByteState.h"
#include "editor/CommandLine.h"
#include "editor/DeviceAddressIndex.h"
#include "editor/FindDefEntry.h"
#include "editor/IniInteger.h"
#include "editor/NameSource.h"
#include "editor/Project.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

const QString EventsSection = QStringLiteral("Events");
const QString PublicVarsSection = QStringLiteral("PublicVars");

// What the chains need from a device type's definition, read once per type
// and run: every read of the store scans the file's lines.
struct TypeEvents {
    QStringList names;
    std::vector<int> cadr;
    QStringList publicVars;
};

// A missing Name or CAdr entry reads as an empty name and 0, so names and cadr keep one entry per
// event index.
TypeEvents readTypeEvents(const DefinitionStore& store, const QString& type) {
    TypeEvents events;
    const int count = store.itemCount(type, EventsSection);
    events.cadr.reserve(count);
    for (int e = 0; e < count; ++e) {
        const QString item = QStringLiteral("Evnt") + QString::number(e);
        events.names.append(
            store.ReadDeviceIniString(type, EventsSection, item + QStringLiteral("Name"), QString()));
        events.cadr.push_back(
            store.ReadDeviceIniInteger(type, EventsSection, item + QStringLiteral("CAdr"), 0));
    }
    const int vars = store.itemCount(type, PublicVarsSection);
    for (int v = 0; v < vars; ++v)
        events.publicVars.append(store.ReadDeviceIniString(
            type, PublicVarsSection, QStringLiteral("Var") + QString::number(v) + QStringLiteral("Name"),
            QString()));
    return events;
}

class TypeEventsCache {
public:
    explicit TypeEventsCache(const DefinitionStore& store)
        : Store(store) {}
    // The returned reference must not be held across another get, because an insert can move the
    // hash's entries.
    const TypeEvents& get(const QString& type) {
        auto it = Cache.find(type);
        if (it == Cache.end())
            it = Cache.insert(type, readTypeEvents(Store, type));
        return *it;
    }

private:
    const DefinitionStore& Store;
    QHash<QString, TypeEvents> Cache;
};

// An event has a chain when its pointer lies wholly inside the image, after
// the header.
bool hasChain(int cadr, int width, int imageSize) {
    // For example, with width 2 and a 100-byte image, a pointer can sit at 98 at most; at 99 it
    // would run past the end.
    return cadr >= EventChain::MinPointer && cadr <= imageSize - width;
}

std::vector<bool> chainFlags(const std::vector<int>& cadr, int count, int width, int imageSize) {
    std::vector<bool> flags(count, false);
    // Events beyond the definition's list keep the flag false.
    for (int e = 0; e < count && e < int(cadr.size()); ++e)
        flags[e] = hasChain(cadr[e], width, imageSize);
    return flags;
}

// The event whose list each event runs. `EventSameAs` comes from files too:
// an entry naming no event or an event without a chain means the event's own
// list; a reference to an event that itself uses another's list is followed
// to the end, and the events of a cycle of references keep their own lists.
std::vector<int> resolveSameAs(const Bytes& sameAs, const std::vector<bool>& chain) {
    const int count = int(chain.size());
    auto next = [&](int e) {
        // An event beyond sameAs, or one whose entry is out of range or names an event without a
        // chain, points to itself.
        const int f = e < int(sameAs.size()) ? sameAs[e] : e;
        return f < count && chain[f] ? f : e;
    };
    std::vector<int> source(count);
    // seenAt holds each event's position on the current walk and is reset afterwards, so each walk
    // costs only its own length. For example, with sameAs 1,0 event 0 walks 0→1→0, meets 0 at
    // position 0 and keeps its own list; event 1 does the same.
    std::vector<int> seenAt(count, -1);
    std::vector<int> path;
    for (int e = 0; e < count; ++e) {
        path.clear();
        int x = e;
        while (true) {
            if (seenAt[x] >= 0) { // a cycle: its first event on the path keeps its own list
                x = path[seenAt[x]];
                break;
            }
            seenAt[x] = int(path.size());
            path.push_back(x);
            const int f = next(x);
            if (f == x)
                break;
            x = f;
        }
        source[e] = x;
        for (const int p : path)
            seenAt[p] = -1;
    }
    return source;
}

int readPointer(const Bytes& image, int at, int width) {
    if (at < 0 || at + width > int(image.size()))
        return 0;
    // A width of 2 is read high byte first. A read out of range gives 0.
    return width == 2 ? image[at] << 8 | image[at + 1] : image[at];
}

struct PlannedCommand {
    quint8 group = 0;
    quint8 subgroup = 0;
    quint8 device = 0;
    quint8 code = 0;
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
    // For each event, the index of the event whose list it runs (see resolveSameAs).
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
        // Events without a chain keep their name but get no commands and keep cadr at -1, so
        // placeDevice skips them.
        event.name = defs.names[e];
        if (!chain[e])
            continue;
        event.cadr = defs.cadr[e];
        // An event with a chain but no list in EventsC gets no commands. placeDevice then clears
        // its pointer, or copies the pointer of the event it shares a list with.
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
            // The text ParseExtraData returns is kept for the warning and also turned into bytes,
            // the first of which is the mask.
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
            // Bytes before the free start stay taken. First begins at the image size and drops to
            // the first free byte found.
            Taken[i] = ByteState::kind(copies.GetActiveEEByteState(device, i)) > ByteState::UserData;
            if (!Taken[i] && i < First)
                First = i;
        }
    }

    // The first run of `need` free bytes, or -1.
    int find(int need) const {
        int run = 0;
        for (int i = First; i < int(Taken.size()); ++i) {
            // For example, with free bytes at 10..17 and a need of 8, the search returns 10 once i
            // reaches 17.
            run = Taken[i] ? 0 : run + 1;
            if (run == need)
                return i - need + 1;
        }
        return -1;
    }

    void take(int from, int length) {
        std::fill(Taken.begin() + from, Taken.begin() + from + length, true);
        // First moves forward only past taken bytes, which keeps the rule that every byte before
        // it is taken.
        while (First < int(Taken.size()) && Taken[First])
            ++First;
    }

private:
    std::vector<bool> Taken;
    int First; // every byte before it is taken
};

// Writes pointers and records into one device's image through SetEEPROMByte, and refuses any write
// that would touch the header or run past the image.
class ChainWriter {
public:
    ChainWriter(Project& project, int device)
        : P(project)
        , Device(device)
        , Size(int(project.device(device).EEPROM.size()))
        , Width(project.device(device).pointerWidth()) {}

    int width() const { return Width; }

    bool pointer(int at, int value, quint8 kind) {
        if (at < ImageHeader::Size || at + Width > Size)
            return false;
        if (Width == 2)
            P.SetEEPROMByte(Device, at++, quint8(value >> 8), kind);
        P.SetEEPROMByte(Device, at, quint8(value), kind);
        return true;
    }

    bool record(int at, const PlannedCommand& command) {
        const int n = int(command.maskAndData.size()) - 1;
        // The record is group, subgroup, device, mask, n + 1, code, then n data bytes. It is
        // followed by the next-record pointer, which this call checks room for but does not write.
        // n < 0 means no byte was parsed at all, not even the mask.
        if (at < ImageHeader::Size || n < 0 || at + EventChain::RecordHead + n + Width > Size)
            return false;
        P.SetEEPROMByte(Device, at, command.group, ByteState::UserData);
        P.SetEEPROMByte(Device, at + 1, command.subgroup, ByteState::UserData);
        P.SetEEPROMByte(Device, at + 2, command.device, ByteState::UserData);
        P.SetEEPROMByte(Device, at + 3, command.maskAndData[0], ByteState::UserData);
        P.SetEEPROMByte(Device, at + 4, quint8(n + 1), ByteState::UserData);
        P.SetEEPROMByte(Device, at + 5, command.code, ByteState::UserData);
        for (int j = 0; j < n; ++j)
            P.SetEEPROMByte(Device, at + EventChain::RecordHead + j, command.maskAndData[1 + j],
                            ByteState::UserData);
        return true;
    }

    void copyPointer(int from, int to) {
        if (from + Width > Size || to + Width > Size)
            return;
        const Bytes& image = P.device(Device).EEPROM;
        for (int k = 0; k < Width; ++k)
            P.SetEEPROMByte(Device, to + k, image[from + k], ByteState::UserData);
    }

private:
    Project& P;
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
    // Records are never placed before the device's free start or inside the header.
    FreeMap free(project, index, std::max<int>(device.EEPROMFreeStart, ImageHeader::Size));
    const int count = int(plan.events.size());

    for (int e = 0; e < count; ++e) {
        const PlannedEvent& event = plan.events[e];
        if (event.cadr < 0)
            continue;
        // link is where the next record's address goes: first the event's own pointer, then the
        // pointer field after each record placed.
        int link = event.cadr;
        for (const PlannedCommand& command : event.commands) {
            const int n = int(command.maskAndData.size()) - 1;
            // A record needs its head, n data bytes and w bytes for the next pointer. For example,
            // with w 2 and 3 data bytes it needs RecordHead + 3 + 2 free bytes in a row.
            const int start = n <= EventChain::MaxDataBytes ? free.find(EventChain::RecordHead + n + w) : -1;
            if (start < 0 || !write.pointer(link, start, ByteState::UserData) ||
                !write.record(start, command)) {
                // A command that does not fit is listed and skipped. Later commands still link
                // from the last record placed, so the chain stays unbroken.
                notFitted.append(warningLine(names, index, event.name, command.dataText));
                continue;
            }
            free.take(start, EventChain::RecordHead + n + w);
            link = start + EventChain::RecordHead + n;
        }
        // A chain that got records ends with a 0 pointer. An event with no records and its own
        // list gets 0 at its pointer, marked as definition data. An event running another's list
        // gets that pointer copied below.
        if (link != event.cadr)
            write.pointer(link, 0, ByteState::UserData);
        else if (plan.source[e] == e)
            write.pointer(event.cadr, 0, ByteState::Definition);
    }
    // Copies run after every chain is placed, so each source pointer already holds its final
    // value.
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
        // The error is left in result.error. Since no device has been placed yet, every image is
        // still unchanged.
        if (!planDevice(project, d, types, names, plans[d], result.error))
            return result;
    }
    for (int d = 0; d < project.deviceCount(); ++d)
        placeDevice(project, d, plans[d], names, result.notFitted);
    return result;
}

QString commandInputSizesFor(const Project& project, int target, quint8 group, quint8 subgroup, quint8 device,
                             quint8 code, quint8 buffer) {
    // A buffer of b bytes allows at most b − 1 input bytes; a buffer of 0 means no limit.
    const int limit = buffer != 0 ? buffer - 1 : 0;
    QString result = QStringLiteral("0000");
    const bool broadcast =
        code >= Project::BroadcastFirst && code < Project::BroadcastFirst + Project::BroadcastCount;
    // For address 0.0.0 with a broadcast code, the size comes from BroadcastExtraSize and serves
    // as both minimum and maximum. A definition entry found below replaces it.
    if (group == 0 && subgroup == 0 && device == 0 && broadcast) {
        int size = project.BroadcastExtraSize[code - Project::BroadcastFirst];
        if (limit > 0 && size > limit)
            size = limit;
        result = hexByte(size) + hexByte(size);
    }
    if (!project.isDeviceIndex(target))
        return result;

    QStringList keys{QStringLiteral("InSz")};
    // The InSz value comes back in keys, either as "min-max" or as a single number.
    if (FindCommandEntry(project.store(), project.device(target).DeviceType, code, &keys).isEmpty())
        return result;

    const QString& inSize = keys.first();
    const qsizetype dash = inSize.indexOf(QLatin1Char('-'));
    int minimum = 0;
    int maximum = 0;
    // For example, InSz "2-8" with buffer 6 gives limit 5 and "0205"; InSz "8" with buffer 6 gives
    // "0505".
    if (dash >= 0) {
        minimum = strToIntDef(inSize.left(dash), 0);
        maximum = strToIntDef(inSize.mid(dash + 1), 0);
        if (limit > 0) {
            minimum = std::min(minimum, limit);
            maximum = std::min(maximum, limit);
        }
    } else {
        minimum = maximum = strToIntDef(inSize, 0);
        if (limit >= 1 && minimum > limit)
            minimum = maximum = limit;
    }
    return hexByte(minimum) + hexByte(maximum);
}

QString GetCommandInputSizes(const Project& project, quint8 group, quint8 subgroup, quint8 device,
                             quint8 code, quint8 buffer) {
    return commandInputSizesFor(project, findDeviceByAddress(project, group, subgroup, device), group,
                                subgroup, device, code, buffer);
}

namespace {

void decodeDevice(Project& project, int index, const DeviceAddressIndex& addresses, const TypeEvents& defs) {
    TDeviceItem& device = project.device(index);
    const Bytes& image = device.EEPROM;
    const int size = int(image.size());
    const int w = device.pointerWidth();
    // The count follows EventSameAs, not the definition; events beyond the definition get pointer
    // 0 and so no chain.
    const int count = int(device.EventSameAs.size());
    std::vector<int> cadr(count, 0);
    for (int e = 0; e < count && e < int(defs.cadr.size()); ++e)
        cadr[e] = defs.cadr[e];
    const std::vector<bool> chain = chainFlags(cadr, count, w, size);
    const std::vector<int> source = resolveSameAs(device.EventSameAs, chain);
    // A record takes at least 6 + w bytes, which bounds a chain that loops.
    const int maxRecords = size / (EventChain::RecordHead + w) + 1;

    for (int e = 0; e < count; ++e) {
        if (source[e] == e)
            device.EventSameAs[e] = quint8(e);
        // Every event gets a header line "-name", even one that shares a list or has no chain, so
        // the text keeps one block per event.
        device.EventsC.append(QLatin1Char('-') + (e < defs.names.size() ? defs.names[e] : QString()));
        if (source[e] != e || !chain[e])
            continue;
        int p = readPointer(image, cadr[e], w);
        for (int records = 0; p >= EventChain::MinPointer && records < maxRecords; ++records) {
            // The byte at p + 4 holds n + 1, so 0 would mean a record without even a mask;
            // decoding stops there.
            if (p + EventChain::RecordHead > size || image[p + 4] == 0)
                break;
            const int n = image[p + 4] - 1;
            const int next = p + EventChain::RecordHead + n;
            if (next + w > size)
                break;
            const quint8 mask = image[p + 3];
            QString text =
                hexByte(image[p]) + hexByte(image[p + 1]) + hexByte(image[p + 2]) + hexByte(image[p + 5]);
            for (int j = 0; j < n; ++j) {
                const quint8 value = image[p + EventChain::RecordHead + j];
                // A data byte is shown as <name> only when it is among the first MaxNamedBytes,
                // its mask bit is set and it indexes a named public variable; otherwise it is
                // shown as hex.
                const bool named = j < CommandLine::MaxNamedBytes && (mask >> j & 1) &&
                                   value < defs.publicVars.size() && !defs.publicVars[value].isEmpty();
                text += named ? QLatin1Char('<') + defs.publicVars[value] + QLatin1Char('>') : hexByte(value);
            }
            const int target = addresses.find(image[p], image[p + 1], image[p + 2]);
            // Each line starts with the minimum and maximum input sizes for the target's command,
            // followed by group, subgroup, device, code and the data.
            device.EventsC.append(commandInputSizesFor(project, target, image[p], image[p + 1], image[p + 2],
                                                       image[p + 5], device.tvnwBufferSize) +
                                  text);
            // The next pointer follows the data; a chain that loops is cut off by maxRecords.
            p = readPointer(image, next, w);
        }
    }
}

} // namespace

void decodeDeviceEvents(Project& project, int index, const DeviceAddressIndex& addresses) {
    // An index out of range does nothing.
    if (project.isDeviceIndex(index))
        decodeDevice(project, index, addresses,
                     readTypeEvents(project.store(), project.device(index).DeviceType));
}

void decodeAllDeviceEvents(Project& project) {
    // The address index and the type cache are built once and shared by all devices.
    const DeviceAddressIndex addresses(project);
    TypeEventsCache types(project.store());
    for (int d = 0; d < project.deviceCount(); ++d)
        decodeDevice(project, d, addresses, types.get(project.device(d).DeviceType));
}
