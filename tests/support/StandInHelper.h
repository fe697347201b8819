#pragma once

// Stand-ins for the formula helper (ovira-formula): small shell scripts that
// start slowly, end without an answer or answer what a test chooses, so that
// the script host meets each of them whatever the machine's speed.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Writes the executable script `name` into `dir` ("#!/bin/sh" and `body`);
// its path, or empty when it cannot be written.
inline QString standInHelper(const QTemporaryDir& dir, const char* name, const QByteArray& body) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\n" + body) < 0)
        return QString();
    script.close();
    if (!script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner))
        return QString();
    return path;
}

// A helper that says it is ready, then answers the first request with the
// reply bytes `reply` (as printf writes them) and waits for its input to end.
inline QString answeringHelper(const QTemporaryDir& dir, const char* name, const char* reply) {
    return standInHelper(
        dir, name, QByteArray("printf R\nhead -c 4 >/dev/null\nprintf '") + reply + "'\ncat >/dev/null\n");
}
