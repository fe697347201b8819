#include "common/SideFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>

namespace {

constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int LetterCount = sizeof Letters - 1;
constexpr int RandomLetters = 6;
// 62^6 names: taken ones are met only when a folder is flooded with them.
constexpr int Attempts = 100;

QString freshName() {
    QString name = QStringLiteral(".ovira-");
    QRandomGenerator* random = QRandomGenerator::global();
    for (int i = 0; i < RandomLetters; ++i)
        name += QLatin1Char(Letters[random->bounded(LetterCount)]);
    return name;
}

} // namespace

SideFile makeSideFile(const QString& folder) {
    SideFile side;
    const QDir dir(folder);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        side.Path = dir.filePath(freshName());
        // O_EXCL: a file, a folder or a link (even one that leads nowhere)
        // of that name stays as it is and the open fails.
        side.Fd.reset(::open(QFile::encodeName(side.Path).constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (side.Fd.valid())
            return side;
        side.Error = errno;
        if (side.Error != EEXIST)
            break;
    }
    side.Path.clear();
    return side;
}
