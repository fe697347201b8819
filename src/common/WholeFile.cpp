/*
 * Writes byte arrays whole through replaceFileThrough and builds the failure message shown for any
 * such write.
 */
#include "common/WholeFile.h"

#include "common/FileReplace.h"

#include <QIODevice>

QString cannotWriteFile(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason);
}

QString writeWholeFile(const QString& path, const QByteArray& bytes) {
    // The writer reports failure when fewer bytes than the whole array were written, so a short
    // write leaves the target untouched.
    const FileWriteResult result =
        replaceFileThrough(path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); });
    return result.ok ? QString() : cannotWriteFile(path, result.reason);
}
