#include "common/WholeFile.h"

#include <QSaveFile>

QString cannotWriteFile(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason);
}

QString writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return cannotWriteFile(path, file.errorString());
    return {};
}
