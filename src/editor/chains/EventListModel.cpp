/*
 * Maps one event of one device onto a slice of that device's EventsC string list: a header line
 * that findEventHeader locates, followed by command lines up to eventListEnd. showEvent records
 * the device index together with the device's type and tree node. Every later read or edit goes
 * through deviceValid and headerOf, so an index that now names a different device yields no
 * header. Edits also go through editableHeader, which refuses while the event borrows another
 * event's list through EventSameAs, and each accepted edit calls MarkAsModified.
 * commandLineForItem is static and builds a new line from definition data without touching model
 * state.
 */
#include "editor/chains/EventListModel.h"

#include "common/HexText.h"

#include "editor/chains/CommandInputSizes.h"
#include "editor/chains/CommandLine.h"
#include "editor/definitions/FindDefEntry.h"
#include "editor/definitions/IniInteger.h"
#include "editor/project/Project.h"

#include <utility>

namespace {

// Appends one name for each index below itemCount, read from the key prefix + index + "Name"; e.g.
// prefix "Evnt" and count 3 read Evnt0Name, Evnt1Name and Evnt2Name. Every index appends an entry,
// so list position i stays definition index i.
QStringList itemNames(const DefinitionStore& store, const QString& type, const QString& section,
                      const QString& prefix) {
    QStringList names;
    const int count = store.itemCount(type, section);
    for (int i = 0; i < count; ++i)
        names << store.ReadDeviceIniString(type, section,
                                           prefix + QString::number(i) + QStringLiteral("Name"), QString());
    return names;
}

} // namespace

EventListModel::EventListModel(Project& project)
    : Proj(project) {}

// Rebuilds the name list instead of using EventNames, so it works before any showEvent. It returns
// the first exact match, and -1 both for a device index that does not exist and for a name that is
// not found.
int EventListModel::eventIndexOf(int device, const QString& name) const {
    if (!Proj.isDeviceIndex(device))
        return -1;
    const QString& type = Proj.device(device).DeviceType;
    return int(itemNames(Proj.store(), type, QStringLiteral("Events"), QStringLiteral("Evnt")).indexOf(name));
}

// Own = -1 makes deviceValid false, so every edit is refused until the next successful showEvent.
void EventListModel::clear() {
    Device = -1;
    DeviceType.clear();
    DeviceNode = NoNode;
    Own = Shown = -1;
    EventNames.clear();
    PublicVars.clear();
}

bool EventListModel::showEvent(int device, int event) {
    // Clearing first means a refused call leaves no earlier event behind.
    clear();
    if (!Proj.isDeviceIndex(device))
        return false;
    const TDeviceItem& item = Proj.device(device);
    const QStringList names =
        itemNames(Proj.store(), item.DeviceType, QStringLiteral("Events"), QStringLiteral("Evnt"));
    if (event < 0 || event >= names.size())
        return false;
    Device = device;
    DeviceType = item.DeviceType;
    DeviceNode = item.TreeNode;
    EventNames = names;
    Own = Shown = event;
    // Shown follows EventSameAs only when the event has an entry and it names an existing event.
    // With 4 events and EventSameAs[2] == 1, Own is 2 and Shown is 1. An entry of 7 is ignored,
    // and an entry equal to the event itself shows the own list.
    if (std::cmp_less(event, item.EventSameAs.size()) && item.EventSameAs[event] < names.size())
        Shown = item.EventSameAs[event];
    // PublicVars are the names that commandData and setData pass to ParseExtraData.
    PublicVars = itemNames(Proj.store(), DeviceType, QStringLiteral("PublicVars"), QStringLiteral("Var"));
    return true;
}

// The stored index must still point at the same tree node and type it had when shown. After a
// removal shifts the indexes, the device now at the old index fails this check.
bool EventListModel::deviceValid() const {
    if (Own < 0 || !Proj.isDeviceIndex(Device))
        return false;
    const TDeviceItem& item = Proj.device(Device);
    return item.TreeNode == DeviceNode && item.DeviceType == DeviceType;
}

int EventListModel::headerOf(int event) const {
    if (!deviceValid() || event < 0 || event >= EventNames.size())
        return -1;
    // -1 also when findEventHeader finds no header with this event's name.
    return findEventHeader(Proj.device(Device).EventsC, EventNames[event]);
}

int EventListModel::EventsCommandSt() const {
    // Header of the shown list, which belongs to another event while read-only.
    return headerOf(Shown);
}

int EventListModel::editableHeader() const {
    // -1 while read-only, which makes every editing method refuse.
    return isReadOnly() ? -1 : headerOf(Own);
}

int EventListModel::commandCount() const {
    const int header = EventsCommandSt();
    if (header < 0)
        return 0;
    // Counts the lines strictly between the header and eventListEnd; e.g. a header at 5 with end 9
    // gives 3 commands, at 6, 7 and 8.
    return eventListEnd(Proj.device(Device).EventsC, header) - header - 1;
}

QString EventListModel::commandLine(int k) const {
    if (k < 0 || k >= commandCount())
        return QString();
    // Command k always sits at header + 1 + k.
    return Proj.device(Device).EventsC[EventsCommandSt() + 1 + k];
}

QString EventListModel::commandText(int k, const CommandNamer& name) const {
    const QString line = commandLine(k);
    const auto command = parseEventCommand(line);
    // With no namer, or a line that does not parse, the raw line is the entry. EventPanel later
    // looks for DataSeparator to replace the data part.
    if (!command || !name)
        return line;
    QString text = name(command->group, command->subgroup, command->device, command->code);
    if (!command->data.isEmpty())
        text += DataSeparator + command->data;
    return text;
}

QString EventListModel::commandData(int k) const {
    const QString line = commandLine(k);
    const auto command = parseEventCommand(line);
    if (!command)
        return line.mid(CommandLine::FixedLength);
    // ParseExtraData normalises the data against the command's minimum and maximum sizes and the
    // public-variable names.
    return ParseExtraData(command->data, command->minimum, command->maximum, true, PublicVars);
}

int EventListModel::insertCommand(int position, const QString& line) {
    const int header = editableHeader();
    // A header line inside a list would split it in two.
    if (header < 0 || position < 0 || position > commandCount() || isEventHeader(line))
        return -1;
    Proj.device(Device).EventsC.insert(header + 1 + position, line);
    Proj.MarkAsModified();
    return position;
}

bool EventListModel::moveUp(int k) {
    // moveUp(k) exchanges k-1 and k, so moveUp(0) is refused by exchange.
    return exchange(k - 1);
}

bool EventListModel::moveDown(int k) {
    // moveDown(k) exchanges k and k+1, so moving the last command down is refused.
    return exchange(k);
}

bool EventListModel::exchange(int first) {
    const int header = editableHeader();
    // Both first and first + 1 must be existing commands.
    if (header < 0 || first < 0 || first + 1 >= commandCount())
        return false;
    Proj.device(Device).EventsC.swapItemsAt(header + 1 + first, header + 2 + first);
    Proj.MarkAsModified();
    return true;
}

bool EventListModel::deleteCommand(int k) {
    const int header = editableHeader();
    if (header < 0 || k < 0 || k >= commandCount())
        return false;
    Proj.device(Device).EventsC.removeAt(header + 1 + k);
    Proj.MarkAsModified();
    return true;
}

bool EventListModel::setData(int k, const QString& typed) {
    const int header = editableHeader();
    if (header < 0 || k < 0 || k >= commandCount())
        return false;
    // The reference edits the stored line in place. Only the text after the fixed-length prefix is
    // replaced.
    QString& line = Proj.device(Device).EventsC[header + 1 + k];
    const auto command = parseEventCommand(line);
    if (!command)
        return false;
    line = line.left(CommandLine::FixedLength) +
           ParseExtraData(typed, command->minimum, command->maximum, true, PublicVars);
    Proj.MarkAsModified();
    return true;
}

bool EventListModel::setSameAs(int item) {
    // Choosing the list already shown changes nothing and returns false. Choosing Own while
    // borrowing returns to the event's own list.
    if (!deviceValid() || item < 0 || item >= EventNames.size() || item == Shown)
        return false;
    TDeviceItem& device = Proj.device(Device);
    // EventSameAs is never resized here, so the event must already have a slot.
    if (std::cmp_greater_equal(Own, device.EventSameAs.size()))
        return false;
    if (Shown == Own) {
        // Leaving the own list discards it; a missing header has nothing to discard.
        const int header = headerOf(Own);
        if (header >= 0) {
            const int end = eventListEnd(device.EventsC, header);
            // Removes only the commands: the header line stays, so a later return to the own list
            // finds an empty list.
            device.EventsC.remove(header + 1, end - header - 1);
        }
    }
    // Fits in quint8 only while the event count stays below 256.
    device.EventSameAs[Own] = quint8(item);
    Shown = item;
    Proj.MarkAsModified();
    return true;
}

std::optional<QString> EventListModel::commandLineForItem(const Project& project, int sender, int target,
                                                          bool broadcast, const QString& itemName) {
    if (!project.isDeviceIndex(sender) || !project.isDeviceIndex(target))
        return std::nullopt;
    const TDeviceItem& to = project.device(target);
    // Both the address bytes and this check use the target's image header, even for a broadcast.
    if (!to.hasHeader())
        return std::nullopt;
    // keys[0] starts as "Valu" and is parsed below as the item's code after FindDefEntry has been
    // given the list.
    QStringList keys{QStringLiteral("Valu")};
    const QString entry = broadcast
                              ? FindDefEntry(project.store(), to.DeviceType, QStringLiteral("Broadcast"),
                                             QStringLiteral("Msg"), QStringLiteral("Name"), itemName, &keys)
                              : FindDefEntry(project.store(), to.DeviceType, QStringLiteral("Commands"),
                                             QStringLiteral("Cmd"), QStringLiteral("Name"), itemName, &keys);
    if (entry.isEmpty())
        return std::nullopt;
    // strToIntDef gives -1 for text that is not a number, and the code must fit in one byte.
    const int code = strToIntDef(keys[0], -1);
    if (code < 0 || code > 255)
        return std::nullopt;
    // A broadcast is addressed to 0.0.0, and a command to the target's group, subgroup and device
    // from its EEPROM header.
    const quint8 group = broadcast ? 0 : to.EEPROM[ImageHeader::Group];
    const quint8 subgroup = broadcast ? 0 : to.EEPROM[ImageHeader::Subgroup];
    const quint8 device = broadcast ? 0 : to.EEPROM[ImageHeader::Device];
    const QString sizes = GetCommandInputSizes(project, group, subgroup, device, quint8(code),
                                               project.device(sender).tvnwBufferSize);
    // The first two characters of sizes, read as hex, are the minimum data length in bytes. For
    // example, "03…" appends "000000": the sizes, four two-digit hex bytes for the address and
    // code, then zero data.
    const int minimum = sizes.left(2).toInt(nullptr, 16);
    return sizes + hexByte(group) + hexByte(subgroup) + hexByte(device) + hexByte(code) +
           QStringLiteral("00").repeated(minimum);
}
