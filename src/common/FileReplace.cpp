#include "common/FileReplace.h"

#include <QFile>

#include <filesystem>

#include <unistd.h>

namespace {

constexpr qint64 CopyBlock = 1 << 20;

} // namespace

// The side file is filled, made durable and renamed over `target`; it never
// outlives a failure.
bool replaceFileThrough(const QString& target, const std::function<bool(QIODevice&)>& write) {
    const QString side = sideFileOf(target);
    QFile::remove(side); // a leftover of an interrupted replacement
    QFile file(side);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && write(file) && file.flush() &&
                   ::fsync(file.handle()) == 0;
    file.close();
    written = written && file.error() == QFileDevice::NoError;
    std::error_code error;
    if (written)
        std::filesystem::rename(QFile::encodeName(side).toStdString(),
                                QFile::encodeName(target).toStdString(), error);
    if (!written || error) {
        QFile::remove(side);
        return false;
    }
    return true;
}

QString sideFileOf(const QString& target) {
    return target + QStringLiteral(".saving");
}

bool replaceFileWith(const QString& target, const QByteArray& bytes) {
    return replaceFileThrough(target,
                              [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

bool replaceFileWithCopyOf(const QString& target, const QString& source) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return replaceFileThrough(target, [&in](QIODevice& out) {
        for (;;) {
            const QByteArray block = in.read(CopyBlock);
            if (block.isEmpty())
                return in.atEnd() && in.error() == QFileDevice::NoError;
            if (out.write(block) != block.size())
                return false;
        }
    });
}
