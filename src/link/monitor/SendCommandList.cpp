/*
 * Builds the send dialog's list in two passes. The first adds each project broadcast whose name is
 * not empty, addressed 0.0.0, with its extra data size as both minimum and maximum. The second
 * adds, for each device that has an image header, each command its definition lists under Commands
 * as Cmd0, Cmd1 and so on. These are addressed to the group, subgroup and device bytes of the
 * device's EEPROM, with sizes from the InSz text. indexOf then finds an entry by its shown name.
 */
#include "link/monitor/SendCommandList.h"

#include "common/HexText.h"
#include "editor/chains/CommandInfo.h"
#include "editor/chains/CommandInputSizes.h"
#include "editor/names/CommandNames.h"
#include "editor/project/Project.h"

#include <algorithm>

namespace {

// A declared size travels as one byte: larger ones are held to what it can say.
quint8 sizeByte(int size) {
    // For example, 300 becomes 255 and -1 becomes 0.
    return quint8(std::clamp(size, 0, 255));
}

} // namespace

QString SendEntry::sendText() const {
    return hexByte(minimum) + hexByte(maximum) + hexByte(address[0]) + hexByte(address[1]) +
           hexByte(address[2]) + hexByte(code);
}

namespace SendCommandList {

std::vector<SendEntry> build(const Project& project, const CommandNames& names) {
    std::vector<SendEntry> entries;
    // Broadcast i has code BroadcastFirst + i. Unnamed ones are skipped, so an entry's index need
    // not equal i.
    for (int i = 0; i < Project::BroadcastCount; ++i) {
        const int code = Project::BroadcastFirst + i;
        const QString name = project.broadcastNames().value(i);
        if (name.isEmpty())
            continue;
        // Minimum and maximum are equal, so SendFrame::build sends exactly this many data bytes,
        // padding with zeros or cutting what was typed.
        const quint8 size = sizeByte(project.broadcastExtraSize(code));
        entries.push_back({CommandInfo::BroadcastPrefix + name, size, size, {0, 0, 0}, quint8(code)});
    }

    const QString section = QStringLiteral("Commands");
    const DefinitionStore& store = project.store();
    for (int d = 0; d < project.deviceCount(); ++d) {
        const TDeviceItem& device = project.device(d);
        if (!device.hasHeader())
            continue;
        const std::array<quint8, 3> address{device.EEPROM[ImageHeader::Group],
                                            device.EEPROM[ImageHeader::Subgroup],
                                            device.EEPROM[ImageHeader::Device]};
        // itemCount gives how many Cmd keys are read, from Cmd0 to Cmd(count - 1).
        const int count = store.itemCount(device.DeviceType, section);
        for (int k = 0; k < count; ++k) {
            const QString key = QStringLiteral("Cmd%1").arg(k);
            // A missing Valu reads as 0, which passes the range check and gives an entry with code
            // 0.
            const int code =
                store.ReadDeviceIniInteger(device.DeviceType, section, key + QStringLiteral("Valu"), 0);
            // A code is one byte on the bus: a definition that declares
            // another number has no command that could be sent.
            if (code < 0 || code > 255)
                continue;
            const InputSizes sizes = parseInputSizes(store.ReadDeviceIniString(
                device.DeviceType, section, key + QStringLiteral("InSz"), QString()));
            // The name is CommandToText's whole form, the same form the monitor rows use for a
            // broadcast.
            entries.push_back({names.CommandToText(address[0], address[1], address[2], quint8(code), true),
                               sizeByte(sizes.minimum), sizeByte(sizes.maximum), address, quint8(code)});
        }
    }
    return entries;
}

int indexOf(const std::vector<SendEntry>& entries, const QString& name) {
    // An empty name matches nothing, not even an entry whose name is empty.
    if (name.isEmpty())
        return -1;
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const SendEntry& e) {
        return e.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    // When several entries share a name apart from letter case, the first one wins.
    return it == entries.end() ? -1 : int(it - entries.begin());
}

} // namespace SendCommandList
