/*
 * Works out the data sizes put in front of an event command line. parseInputSizes reads a
 * definition's InSz text, commandInputSizesFor picks the broadcast or definition sizes and clips
 * them to the sender's buffer, and GetCommandInputSizes first finds the target device by address.
 */
#include "editor/chains/CommandInputSizes.h"

#include "common/HexText.h"

#include "editor/chains/CommandLine.h"
#include "editor/definitions/FindDefEntry.h"
#include "editor/definitions/IniInteger.h"
#include "editor/project/DeviceAddressIndex.h"
#include "editor/project/Project.h"

#include <algorithm>

InputSizes parseInputSizes(const QString& inSize) {
    const qsizetype dash = inSize.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        const int size = strToIntDef(inSize, 0);
        return {size, size};
    }
    return {strToIntDef(inSize.left(dash), 0), strToIntDef(inSize.mid(dash + 1), 0)};
}

QString commandInputSizesFor(const Project& project, int target, quint8 group, quint8 subgroup, quint8 device,
                             quint8 code, quint8 buffer) {
    // A buffer of 16 gives a limit of 15; buffers of 0 and 1 both give 0, which means no limit.
    const int limit = buffer != 0 ? buffer - 1 : 0;
    QString result = QStringLiteral("0000");
    const bool broadcast =
        code >= Project::BroadcastFirst && code < Project::BroadcastFirst + Project::BroadcastCount;
    if (group == 0 && subgroup == 0 && device == 0 && broadcast) {
        int size = project.broadcastExtraSize(code);
        if (limit > 0 && size > limit)
            size = limit;
        result = hexByte(size) + hexByte(size);
    }
    // With no device at the address only the broadcast sizes, or "0000", are returned; the same
    // holds when the target's type has no entry for the code.
    if (!project.isDeviceIndex(target))
        return result;

    QStringList keys{QStringLiteral("InSz")};
    if (FindCommandEntry(project.store(), project.device(target).DeviceType, code, &keys).isEmpty())
        return result;

    // After the lookup the list's first item is read as the InSz text.
    const QString& inSize = keys.first();
    auto [minimum, maximum] = parseInputSizes(inSize);
    // A range is clipped at both ends, so "0-8" with a limit of 4 gives "0004"; a fixed size
    // larger than the limit becomes the limit, so "8" gives "0404".
    if (inSize.contains(QLatin1Char('-'))) {
        if (limit > 0) {
            minimum = std::min(minimum, limit);
            maximum = std::min(maximum, limit);
        }
    } else if (limit >= 1 && minimum > limit) {
        minimum = maximum = limit;
    }
    return hexByte(minimum) + hexByte(maximum);
}

QString GetCommandInputSizes(const Project& project, quint8 group, quint8 subgroup, quint8 device,
                             quint8 code, quint8 buffer) {
    return commandInputSizesFor(project, findDeviceByAddress(project, group, subgroup, device), group,
                                subgroup, device, code, buffer);
}
