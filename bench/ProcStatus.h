#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>

// A field of /proc/self/status ("VmRSS:", "VmHWM:") in bytes, -1 when it
// cannot be read. Shared by the benchmark and its start-up probe.
inline long long statusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}
