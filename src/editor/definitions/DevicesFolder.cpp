/*
 * Gives the devices folder: a subfolder of the user-writable common data location, or a Devices
 * folder beside the program when that location is unknown. The folder is created if needed and
 * returned cleaned with exactly one trailing slash.
 */
#include "editor/definitions/DevicesFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

QString defaultDevicesDir() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QString dir = data.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/Devices")
                                 : data + QStringLiteral("/Tessivo/Ovira/Devices");
    QDir().mkpath(dir);
    return QDir::cleanPath(dir) + QLatin1Char('/');
}
