#pragma once

#include <QImage>
#include <QString>

// A device type's PNG icon, read with bounds: definitions (and their icons)
// come from downloads, and a small crafted PNG can declare an image that takes
// seconds to decode and gigabytes to hold.
namespace DeviceIcon {
// Larger icons are refused: a device icon is shown at 24 and at 80 pixels.
inline constexpr int MaxSide = 1024;
inline constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;
} // namespace DeviceIcon

struct DeviceIconLoad {
    QImage image;    // null when the icon cannot be used
    QString problem; // why it cannot; empty when there is no icon file at all
};

// Reads the icon at `path`. Only a regular file is read; its size in bytes
// and its declared width and height are checked before anything is decoded.
DeviceIconLoad loadDeviceIcon(const QString& path);

// The message that says why the icon of `typeName` is shown blank.
QString deviceIconMessage(const QString& typeName, const QString& problem);
