#pragma once

#include <QString>

// The devices folder: Tessivo/Ovira/Devices under the common data folder,
// created when missing; the Devices folder beside the program when there is
// no data folder. Always ends with a separator.
QString defaultDevicesDir();
