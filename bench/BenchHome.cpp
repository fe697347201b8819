/*
 * Builds a throwaway home in a temporary folder, with data, config and scratch folders and the
 * given devices folder linked in under the data folder, and an environment that points the XDG
 * data and config paths there and selects the offscreen platform.
 */
#include "BenchHome.h"

#include <QDir>
#include <QFile>

BenchHome::BenchHome(const QString& devices)
    : Environment(QProcessEnvironment::systemEnvironment()) {
    const QString data = Dir.filePath(QStringLiteral("data"));
    const QString config = Dir.filePath(QStringLiteral("config"));
    const QString parent = data + QStringLiteral("/Tessivo/Ovira");
    // Ok is false if any step fails, including the link; the environment is filled in either way.
    Ok = Dir.isValid() && QDir().mkpath(parent) && QDir().mkpath(config) &&
         QDir().mkpath(Dir.filePath(QStringLiteral("scratch"))) &&
         QFile::link(QDir(devices).absolutePath(), parent + QStringLiteral("/Devices"));
    Environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
}

QString BenchHome::file(const QString& name) const {
    return Dir.filePath(QStringLiteral("scratch/") + name);
}

QString sampleDevicesFolder() {
    return QStringLiteral(OVIRA_SAMPLES "/devices");
}
