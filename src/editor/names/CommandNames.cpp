/*
 * Builds the names the user sees for commands and bus addresses. CommandToText and CommandOwnText
 * first handle a broadcast code sent to 0.0.0, then find the device at the address and ask
 * itemText for the command's text. That text exists only when the device type defines the code and
 * some sub-item node of the device lists the defined name among its children. Device names come
 * from deviceDisplayName, which puts the group's and subgroup's texts in front as the options
 * choose. A name that cannot be found falls back to the address and code in decimal.
 */
#include "editor/names/CommandNames.h"

#include "editor/definitions/FindDefEntry.h"
#include "editor/names/NameSource.h"
#include "editor/project/DeviceAddressIndex.h"
#include "editor/project/Project.h"

namespace {

const QString Separator = QStringLiteral("::");

bool isBroadcast(quint8 code) {
    // Half-open range: BroadcastFirst itself is a broadcast, BroadcastFirst + BroadcastCount is
    // not.
    return code >= Project::BroadcastFirst && code < Project::BroadcastFirst + Project::BroadcastCount;
}

QString numericAddress(quint8 group, quint8 subgroup, quint8 device) {
    return QStringLiteral("%1.%2.%3").arg(group).arg(subgroup).arg(device);
}

// The sub-item's own name: "<Relay 1>" gives "Relay 1", "Channel A <2>"
// gives "Channel A".
QString subItemName(const QString& text) {
    if (text.startsWith(QLatin1Char('<'))) {
        const qsizetype close = text.indexOf(QLatin1Char('>'));
        // An unclosed "<Relay 1" gives "Relay 1".
        return close < 0 ? text.mid(1) : text.mid(1, close - 1);
    }
    const qsizetype open = text.indexOf(QLatin1Char('<'));
    // A text with no '<' is its own name, unchanged.
    return open < 0 ? text : text.left(open).trimmed();
}

} // namespace

QString deviceDisplayName(const NameSource& nodes, const NameOptions& options, int device) {
    QString result = nodes.deviceText(device);
    // The subgroup goes in front first and the group in front of that, so device "Lamp" in
    // subgroup "Hall" of group "House" reads "House::Hall::Lamp".
    if (options.IncludeSubgroupName)
        result.prepend(nodes.subgroupText(device) + Separator);
    if (options.IncludeGroupName)
        result.prepend(nodes.groupText(device) + Separator);
    return result;
}

QString CommandNames::deviceName(int device) const {
    return deviceDisplayName(Nodes, Options, device);
}

std::optional<QString> CommandNames::itemText(int target, quint8 code, bool full) const {
    if (target < 0)
        return std::nullopt;
    QStringList keys{QStringLiteral("Name")};
    // The command's name is read from keys.first() afterwards; an empty result is taken as a code
    // the device type does not define.
    if (FindCommandEntry(Proj.store(), Proj.device(target).DeviceType, code, &keys).isEmpty())
        return std::nullopt;
    const QString& name = keys.first();

    std::optional<QString> result;
    const QStringList subItems = Nodes.subItemTexts(target);
    // A defined command that no sub-item lists still gives nullopt, so callers show the numeric
    // form.
    for (int s = 0; s < subItems.size(); ++s) {
        for (const QString& child : Nodes.subItemChildTexts(target, s)) {
            if (child != name)
                continue;
            const QString item = subItemName(subItems[s]);
            // With sub-item "<Relay 1>" and name "Toggle", the short form gives "Toggle", full
            // gives "Relay 1::Toggle", and right to left gives "Toggle::Relay 1".
            result = !full                 ? name
                     : Options.rightToLeft ? name + Separator + item
                                           : item + Separator + name; // a later match names it anew
        }
    }
    return result;
}

QString CommandNames::CommandToText(quint8 group, quint8 subgroup, quint8 device, quint8 code,
                                    bool full) const {
    // QList::value gives an empty string when fewer broadcast names are held than the code's
    // offset.
    if (group == 0 && subgroup == 0 && device == 0 && isBroadcast(code))
        return Proj.broadcastNames().value(code - Project::BroadcastFirst);
    const int target = findDeviceByAddress(Proj, group, subgroup, device);
    const std::optional<QString> text = itemText(target, code, full);
    // For example, 1.2.3 with code 40 and no name gives "1.2.3::40".
    if (!text)
        return numericAddress(group, subgroup, device) + Separator + QString::number(code);
    return deviceName(target) + Separator + *text;
}

QString CommandNames::CommandOwnText(quint8 group, quint8 subgroup, quint8 device, quint8 code) const {
    if (group == 0 && subgroup == 0 && device == 0 && isBroadcast(code))
        return Proj.broadcastNames().value(code - Project::BroadcastFirst);
    return itemText(findDeviceByAddress(Proj, group, subgroup, device), code, true)
        .value_or(QString::number(code));
}

QString CommandNames::AddressToText(quint8 group, quint8 subgroup, quint8 device) const {
    // Tested before the lookup, so 0.0.0 reads "All Devices" even when a device has that address.
    if (group == 0 && subgroup == 0 && device == 0)
        return QStringLiteral("All Devices");
    const int target = findDeviceByAddress(Proj, group, subgroup, device);
    if (target < 0)
        return numericAddress(group, subgroup, device);
    return deviceName(target);
}
