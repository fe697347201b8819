#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The full display name of a command sent to a bus address, as the lists of
// the editor show it. The main window provides it from the object tree.
using CommandNamer = std::function<QString(quint8 group, quint8 subgroup, quint8 device, quint8 code)>;

// The display name of a bus address: the device's name there, "All Devices"
// for 0.0.0, or the address in decimal.
using AddressNamer = std::function<QString(quint8 group, quint8 subgroup, quint8 device)>;
