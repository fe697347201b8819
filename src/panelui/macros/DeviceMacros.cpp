/*
 * Expands the {DEVICE_…} macros of a template text for one device and role, and maps a bus address
 * and command back to a device-list key. The text is expanded in a local copy and assigned back
 * only once every needed item is valid, so a failure leaves the caller's text as it was. IDs and
 * addresses are filled first, then the FCUI command and value lists for sub-item entries, then the
 * definition's Commands.
 */
#include "panelui/macros/DeviceMacros.h"

#include "common/HexText.h"
#include "editor/project/BusAddressText.h"
#include "editor/project/Project.h"
#include "panelui/macros/FcuiDefinition.h"

namespace {

QString macro(const QString& role, const QString& tail) {
    // For example, macro("R", "ID") gives "{DEVICE_R_ID}".
    return QStringLiteral("{DEVICE_") + role + QLatin1Char('_') + tail + QLatin1Char('}');
}

QString kindMacro(const QString& role, const char* kind, const QString& name) {
    // For example, kindMacro("R", "COMMAND", "Power") gives "{DEVICE_R_COMMAND_Power}".
    return macro(role, QLatin1String(kind) + QLatin1Char('_') + name);
}

QString listenCode(int code) {
    // The listen form sets the high bit: code 0x12 gives byte 0x92. Codes must therefore stay at
    // or below 0x7F.
    return hexByte(code + 0x80);
}

QString badItem(const MacroDevice& target, const QString& what, const QString& name, const QString& item) {
    return QStringLiteral("The definition of \"%1\" gives no usable %2 for \"%3\" (item \"%4\").")
        .arg(target.name, what, name, item);
}

} // namespace

namespace {

// The first device whose address text equals `address` exactly wins.
int deviceAt(const Project& project, const QString& address) {
    for (int d = 0; d < project.deviceCount(); ++d) {
        if (busAddressText(project.device(d)) == address)
            return d;
    }
    return -1;
}

} // namespace

QString imageDeviceId(const TDeviceItem& item) {
    // A device without an image header gives twelve '0' characters.
    if (!item.hasHeader())
        return QString(12, QLatin1Char('0'));
    // IdLast is inclusive, hence the + 1.
    return hexBytes(item.EEPROM.begin() + ImageHeader::IdFirst,
                    item.EEPROM.begin() + ImageHeader::IdLast + 1);
}

QString deviceIdAt(const Project& project, const QString& address) {
    const int device = project.FindDeviceItemIndex(address);
    return device < 0 ? QString(12, QLatin1Char('0')) : project.copies().GetActiveDeviceID(device);
}

QString ExpandDeviceMacros(const Project& project, const MacroDevice& target, const QString& role,
                           QString& text) {
    if (!project.isDeviceIndex(target.device))
        return QStringLiteral("The device \"%1\" is no longer in the project.").arg(target.name);
    const TDeviceItem& item = project.device(target.device);
    const DefinitionStore& store = project.store();
    const QString id = imageDeviceId(item);
    const QString address = busAddressText(item);

    QString out = text;
    out.replace(QStringLiteral("{DEVICE_ID}"), id);
    out.replace(macro(role, QStringLiteral("ID")), id);
    out.replace(QStringLiteral("{DEVICE_ADDRESS}"), address);
    out.replace(macro(role, QStringLiteral("ADDRESS")), address);

    // Only sub-item entries use the FCUI lists, since the list item is picked by the sub-item
    // ordinal.
    if (target.subItem >= 0) {
        for (const FcuiList& list : fcuiCommandLists(store, item.DeviceType)) {
            const QString command = kindMacro(role, "COMMAND", list.name);
            const QString listen = kindMacro(role, "LISTEN", list.name);
            // Lists the text does not mention are skipped, so a bad item in them never gives an
            // error.
            if (!out.contains(command) && !out.contains(listen))
                continue;
            // value() yields an empty string past the list's end. The code check then fails, and
            // the size test reports it. Item "05AB" gives code 0x05: the command becomes address +
            // "05AB" and the listen becomes address + "85AB".
            const QString e = list.items.value(target.subItem);
            const int code = hexPairValue(QStringView(e).left(2));
            if (target.subItem >= list.items.size() || code < 0)
                return badItem(target, QStringLiteral("command code"), list.name, e);
            out.replace(command, address + e);
            out.replace(listen, address + listenCode(code) + e.mid(2));
        }
        for (const FcuiList& list : fcuiValueLists(store, item.DeviceType)) {
            const QString value = kindMacro(role, "VALUE", list.name);
            if (!out.contains(value))
                continue;
            // A value list shorter than the sub-item ordinal fails only if its macro is in the
            // text.
            if (target.subItem >= list.items.size())
                return badItem(target, QStringLiteral("value"), list.name, QString());
            out.replace(value, list.items[target.subItem]);
        }
    }

    for (const DeviceCommand& c : deviceCommands(store, item.DeviceType)) {
        const QString command = kindMacro(role, "COMMAND", c.name);
        const QString listen = kindMacro(role, "LISTEN", c.name);
        if (!out.contains(command) && !out.contains(listen))
            continue;
        // A code from 80 on is a reply: its listen code would not fit.
        if (c.code < 0 || c.code > 0x7F)
            return badItem(target, QStringLiteral("command code"), c.name, QString::number(c.code));
        out.replace(command, address + hexByte(c.code));
        out.replace(listen, address + listenCode(c.code));
    }
    // Reaching here means every needed item was usable, so the caller's text changes only now.
    text = out;
    return {};
}

QString FindDeviceSubItemKey(const Project& project, const QString& address, const QString& cmdName,
                             const QString& cmdValue) {
    const int device = deviceAt(project, address);
    // An unknown address gives an empty key, not a device key.
    if (device < 0)
        return {};
    QString key = QString::number(device) + QLatin1Char('-');
    if (cmdName.isEmpty())
        return key;
    for (const FcuiList& list : fcuiCommandLists(project.store(), project.device(device).DeviceType)) {
        if (list.name != cmdName)
            continue;
        // The first item equal to `cmdValue` gives the ordinal. When it is not found, the key
        // stays "i-".
        const int ordinal = int(list.items.indexOf(cmdValue));
        if (ordinal >= 0)
            key += QString::number(ordinal);
        // Only the first list with this name is searched.
        break;
    }
    return key;
}
