#include "editor/library/DeviceIcon.h"

#include <QFileInfo>
#include <QImageReader>

DeviceIconLoad loadDeviceIcon(const QString& path) {
    DeviceIconLoad load;
    const QFileInfo file(path);
    // A pipe or device under an icon's name would block.
    if (!file.exists())
        return load;
    if (!file.isFile()) {
        load.problem = QStringLiteral("it is not a file");
        return load;
    }
    if (file.size() > DeviceIcon::MaxFileBytes) {
        load.problem = QStringLiteral("it is larger than %1 MiB").arg(DeviceIcon::MaxFileBytes >> 20);
        return load;
    }
    QImageReader reader(path, "PNG");
    // An icon is a PNG: asking every image plugin whether it reads PNG too
    // would load them all on the first icon shown.
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size(); // from the header alone
    if (size.width() > DeviceIcon::MaxSide || size.height() > DeviceIcon::MaxSide) {
        load.problem = QStringLiteral("it is larger than %1 x %1 pixels").arg(DeviceIcon::MaxSide);
        return load;
    }
    if (!reader.read(&load.image)) {
        load.image = QImage();
        load.problem = QStringLiteral("it is not a readable PNG image");
    }
    return load;
}

QString deviceIconMessage(const QString& typeName, const QString& problem) {
    return QStringLiteral("The icon of device %1 is shown blank: %2.").arg(typeName, problem);
}
