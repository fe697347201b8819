/*
 * Turns each device's image back into event command lines when a project is opened. For every
 * event whose list is its own, decodeDevice walks the chain from the event's CAdr pointer and
 * appends one line per record after the event's header: sizes from the definition or the broadcast
 * sizes, then the address, code and data, with variable bytes shown by name.
 */
#include "editor/chains/EventChain.h"

#include "common/HexText.h"

#include "editor/chains/ChainLayout.h"
#include "editor/chains/CommandInputSizes.h"
#include "editor/chains/CommandLine.h"
#include "editor/definitions/TypeEvents.h"
#include "editor/project/DeviceAddressIndex.h"
#include "editor/project/Project.h"

namespace {

void decodeDevice(Project& project, int index, const DeviceAddressIndex& addresses, const TypeEvents& defs) {
    TDeviceItem& device = project.device(index);
    const Bytes& image = device.EEPROM;
    const int size = int(image.size());
    const int w = device.pointerWidth();
    const int count = int(device.EventSameAs.size());
    // Events beyond the type's CAdr list get 0, which is below MinPointer and so has no chain.
    std::vector<int> cadr(count, 0);
    for (int e = 0; e < count && e < int(defs.cadr.size()); ++e)
        cadr[e] = defs.cadr[e];
    const std::vector<bool> chain = chainFlags(cadr, count, w, size);
    const std::vector<int> source = resolveSameAs(device.EventSameAs, chain);
    // A record takes at least 6 + w bytes, which bounds a chain that loops.
    const int maxRecords = size / (EventChain::RecordHead + w) + 1;

    // With a 256-byte image and one-byte pointers, at most 256 / 7 + 1 = 37 records are read per
    // event.
    device.EventsC.reserve(count);
    for (int e = 0; e < count; ++e) {
        if (source[e] == e)
            device.EventSameAs[e] = quint8(e);
        device.EventsC.append(e < defs.headers.size() ? defs.headers[e] : QStringLiteral("-"));
        if (source[e] != e || !chain[e])
            continue;
        int p = readPointer(image, cadr[e], w);
        for (int records = 0; p >= EventChain::MinPointer && records < maxRecords; ++records) {
            // The walk stops at a head past the image, a length byte of 0 or a next pointer past
            // the image, so all n data bytes lie inside it.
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
                // A byte shows as a name only among the first eight, with its mask bit set and a
                // non-empty public variable at that index; otherwise it stays hex.
                const bool named = j < CommandLine::MaxNamedBytes && (mask >> j & 1) &&
                                   value < defs.publicVars.size() && !defs.publicVars[value].isEmpty();
                text += named ? QLatin1Char('<') + defs.publicVars[value] + QLatin1Char('>') : hexByte(value);
            }
            const int target = addresses.find(image[p], image[p + 1], image[p + 2]);
            // The sizes in front come from the target's definition, limited by this device's
            // buffer, and not from the record.
            device.EventsC.append(commandInputSizesFor(project, target, image[p], image[p + 1], image[p + 2],
                                                       image[p + 5], device.tvnwBufferSize) +
                                  text);
            p = readPointer(image, next, w);
        }
    }
    // Every device of a project holds its lines from the open on: without
    // the room the list grew by, and a device with no command lines shares
    // its type's list of event headers.
    if (device.EventsC == defs.headers)
        device.EventsC = defs.headers;
    else
        device.EventsC.squeeze();
}

} // namespace

void decodeAllDeviceEvents(Project& project) {
    const DeviceAddressIndex addresses(project);
    TypeEventsCache types(project.store());
    // One address index and one type cache serve all devices.
    for (int d = 0; d < project.deviceCount(); ++d)
        decodeDevice(project, d, addresses, types.get(project.device(d).DeviceType));
}
