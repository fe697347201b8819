#pragma once

#include <QString>

class Project;
struct TDeviceItem;

// The device a template's macros are expanded for: a device index and the
// sub-item ordinal within its FCUI SubItems (-1 for the device itself), with
// its name for messages.
struct MacroDevice {
    int device = -1;
    int subItem = -1;
    QString name;
};

// Expands the device macros of `text` for `target` and the role `role`:
// {DEVICE_ID} and {DEVICE_ADDRESS}, then the role's ID, ADDRESS, COMMAND,
// LISTEN and VALUE macros, each replacement over the result of the one before,
// in this order: IDs, addresses, the FCUI command and value lists (sub-item
// entries only), then the device's Commands. Macros the device defines
// nothing for stay as they are.
//
// Returns an empty text on success. A command or value item that the text
// needs but the definition does not give in a usable form (a missing item, a
// command item that does not start with two hex digits, a command code
// outside 00 to 7F) gives a message naming the device and the item; `text`
// is then left unchanged. Items the text does not use are never looked at.
QString ExpandDeviceMacros(const Project& project, const MacroDevice& target, const QString& role,
                           QString& text);

// Device IDs as twelve upper-case hex digits. `imageDeviceId` is what the
// ID macros stand for: image bytes 0 to 5 of the device. `deviceIdAt` is
// what a WiFi or GSM line without an ID of its own exports: the active
// copy's ID of the first device at the bus address `address`, found as the
// tree's address lookup finds it (`Project::FindDeviceItemIndex`: six
// characters, each pair hex in either letter case, a pair that is not hex
// counting as 0); twelve zero digits when no device is there.
QString imageDeviceId(const TDeviceItem& item);
QString deviceIdAt(const Project& project, const QString& address);

// The device-list key ("i-", or "i-j" with a sub-item ordinal) of the first
// device whose bus address is `address` (six upper-case hex digits, matched
// exactly); empty when no device has it. With a command name, the ordinal is
// that of the first item equal to `cmdValue` in the FCUI command list of that
// name; when the value or the name is not found, the device's own key.
QString FindDeviceSubItemKey(const Project& project, const QString& address, const QString& cmdName,
                             const QString& cmdValue);
