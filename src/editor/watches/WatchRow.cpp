/*
 * Turns a parsed watch entry into the text of one list row. The command code decides which address
 * names the command and which devices fill From and To.
 */
#include "editor/watches/WatchRow.h"

namespace {

const QString Separator = QStringLiteral("::");
const QString AnyDevice = QStringLiteral("Any");

bool isBroadcast(quint8 code) {
    return code >= 10 && code <= 19;
}

bool isResponse(quint8 code) {
    return code > 127;
}

} // namespace

WatchNameParts TakeCaption(const QString& displayName, const QString& deviceName) {
    // "Hall::Lamp::On" with device "Hall::Lamp" gives device "Hall::Lamp" and command "On", where
    // a split at the first "::" would give "Hall" and "Lamp::On".
    if (!deviceName.isEmpty() && displayName.startsWith(deviceName + Separator))
        return {deviceName, displayName.mid(deviceName.size() + Separator.size())};
    const qsizetype at = displayName.indexOf(Separator);
    if (at < 0)
        return {QString(), displayName};
    return {displayName.left(at), displayName.mid(at + Separator.size())};
}

WatchRow watchRow(const WatchEntry& entry, const CommandNamer& commandText, const AddressNamer& addressText) {
    // With no command namer the name is empty, so the row shows empty device and command parts.
    auto nameAt = [&](const std::array<quint8, 3>& address) {
        const QString name =
            commandText ? commandText(address[0], address[1], address[2], entry.code) : QString();
        const QString device = addressText ? addressText(address[0], address[1], address[2]) : QString();
        return TakeCaption(name, device);
    };
    auto addressName = [&](const std::array<quint8, 3>& address) {
        return addressText ? addressText(address[0], address[1], address[2]) : QString();
    };

    if (isBroadcast(entry.code)) {
        const WatchNameParts parts = nameAt(entry.source);
        return {parts.command, parts.device, AnyDevice};
    }
    if (isResponse(entry.code)) {
        const WatchNameParts parts = nameAt(entry.source);
        return {parts.command, parts.device, addressName(entry.target)};
    }
    // For a plain command, say code 5, the caption and To both come from the target's command
    // name, while From is the source's own address name.
    const WatchNameParts parts = nameAt(entry.target);
    return {parts.command, addressName(entry.source), parts.device};
}
