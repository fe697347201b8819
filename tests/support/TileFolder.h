#pragma once

// A devices folder for the add-device dialog's tests: the definitions of
// tests/fixtures/tiles copied into a temporary folder, with icons generated
// beside them, one broken icon, a hidden definition and a folder that is
// named like a definition.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

class TileFolder {
public:
    TileFolder() {
        const QDir fixtures(QStringLiteral(OVIRA_FIXTURES "/tiles"));
        for (const QString& name : fixtures.entryList(QDir::Files))
            QFile::copy(fixtures.filePath(name), path(name));
        writeIcon(QStringLiteral("Valve.png"), QSize(80, 80), Qt::red);
        writeIcon(QStringLiteral("pump.png"), QSize(32, 16), Qt::blue);
        QFile broken(path(QStringLiteral("Lamp.png")));
        if (broken.open(QIODevice::WriteOnly))
            broken.write("not a png");
        QFile hidden(path(QStringLiteral(".Hidden.ini")));
        if (hidden.open(QIODevice::WriteOnly))
            hidden.write("[General]\n");
        QDir(dir.path()).mkdir(QStringLiteral("Folder.ini"));
    }

    QString path() const { return dir.path() + QLatin1Char('/'); }
    QString path(const QString& name) const { return dir.filePath(name); }

private:
    void writeIcon(const QString& name, QSize size, const QColor& colour) {
        QImage icon(size, QImage::Format_ARGB32);
        icon.fill(colour);
        icon.save(path(name), "PNG");
    }

    QTemporaryDir dir;
};
