/*
 * Lists the definition files of a devices folder by name and reads each tile's definition and icon
 * only the first time the tile is asked for, caching it in Read. scan resizes Read to match
 * FileNames, so it must run before tile or typeName, which index both. readTile takes the
 * [General] keys and crops the icon to its box. The geometry and key helpers work on indexes
 * alone.
 */
#include "editor/library/DeviceTiles.h"

#include "editor/definitions/DefinitionStore.h"
#include "editor/definitions/DefinitionText.h"
#include "editor/definitions/OrdinaryIni.h"
#include "editor/library/DeviceIcon.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>

namespace {

const QString IniSuffix = QStringLiteral(".ini");

QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    // An unreadable or oversized file gives empty bytes, so its tile is built from empty text.
    if (!file.open(QIODevice::ReadOnly) || file.size() > DefinitionStore::MaxFileSize)
        return {};
    return file.readAll();
}

} // namespace

QString DeviceTile::infoText() const {
    const QString gap(5, u' ');
    return QStringLiteral("Manufacturer: ") + Manufacturer + gap + QStringLiteral("Version: ") + Version +
           gap + QStringLiteral("Protocols: ") + Protocols;
}

int TileGeometry::rowAt(int contentY, int count) const {
    if (count <= 0)
        return -1;
    // Integer division from the first frame margin: at 96 pixels per inch, y 100 gives (100 - 4) /
    // 92 = 1. A y above the first tile gives a quotient of 0 or less and is clamped to row 0.
    const int row = (contentY - scaled(FrameMargin)) / pitch();
    return std::clamp(row, 0, count - 1);
}

DeviceTile DeviceTiles::readTile(const QString& typeName, const QByteArray& definition,
                                 const QString& iconPath, int iconBox) {
    const OrdinaryIniSection general(decodeDefinitionLines(definition), QStringLiteral("General"));
    DeviceTile t;
    t.fileName = typeName + IniSuffix;
    t.typeName = typeName;
    t.PartID = general.value(QStringLiteral("PartID"), typeName);
    t.PartIDFull = general.value(QStringLiteral("PartIDFull"));
    t.Manufacturer = general.value(QStringLiteral("Manufacturer"));
    t.Version = general.value(QStringLiteral("Version"));
    t.Protocols = general.value(QStringLiteral("Protocols"));
    t.Description = general.value(QStringLiteral("Description"));
    DeviceIconLoad load = loadDeviceIcon(iconPath);
    t.iconProblem = load.problem;
    // The box shows the icon's middle: only that part is kept, so a folder of
    // large icons does not hold them all at full size.
    const QSize size = load.image.size();
    // A 200 x 60 image in an 80 box gives w 80 and h 60, copied from x 60, y 0: the middle 80
    // columns at full height.
    if (size.width() > iconBox || size.height() > iconBox) {
        const int w = std::min(size.width(), iconBox);
        const int h = std::min(size.height(), iconBox);
        load.image = load.image.copy((size.width() - w) / 2, (size.height() - h) / 2, w, h);
    }
    t.icon = load.image;
    return t;
}

void DeviceTiles::scan(const QString& devicesDir, int iconBox) {
    FileNames.clear();
    Read.clear();
    Dir = devicesDir;
    IconBox = iconBox;
    // With an empty folder name there are no tiles, but Dir and IconBox are still replaced.
    if (devicesDir.isEmpty()) // not the working folder
        return;
    // The suffix is checked by hand: a wildcard name filter builds a regular
    // expression, which costs more than the listing on the first Add click.
    QStringList names;
    for (QDirIterator it(devicesDir, QDir::Files); it.hasNext();) {
        QString name = it.nextFileInfo().fileName();
        if (name.endsWith(IniSuffix))
            names.push_back(std::move(name));
    }
    // Directory order differs between file systems; tiles go by name, and
    // names differing only in case keep a fixed order too.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    for (const QString& name : names) {
        // Names whose part before ".ini" is not a valid type name are dropped after sorting, so
        // the order of the rest is unchanged.
        if (isValidTypeName(name.left(name.size() - IniSuffix.size())))
            FileNames.push_back(name);
    }
    // One empty slot per listed file, so tile(i) can fill slot i on its first call.
    Read.resize(FileNames.size());
}

QString DeviceTiles::typeName(int index) const {
    const QString& name = fileName(index);
    return name.left(name.size() - IniSuffix.size());
}

const DeviceTile& DeviceTiles::tile(int index) const {
    // Read is mutable so that this const method can fill the cache; the reference it returns lasts
    // until the next scan clears Read.
    std::optional<DeviceTile>& t = Read[size_t(index)];
    if (!t) {
        const QDir dir(Dir);
        const QString type = typeName(index);
        t = readTile(type, readSmallFile(dir.filePath(fileName(index))),
                     dir.filePath(type + QStringLiteral(".png")), IconBox);
    }
    return *t;
}

int DeviceTiles::clampSelection(int selected) const {
    if (FileNames.empty())
        return -1;
    return std::clamp(selected, 0, count() - 1);
}

int DeviceTiles::selectionAfterKey(int selected, int key) const {
    if (key == Qt::Key_Up) {
        --selected;
    } else if (key == Qt::Key_Down) {
        ++selected;
    } else if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Qt's key codes for A to Z are consecutive, so the offset gives the letter: Key_C gives
        // 'C'.
        const QChar letter(u'A' + (key - Qt::Key_A));
        const auto it = std::find_if(FileNames.begin(), FileNames.end(), [&](const QString& name) {
            return name.startsWith(letter, Qt::CaseInsensitive);
        });
        if (it != FileNames.end())
            selected = int(it - FileNames.begin());
    }
    // Stepping above the first tile or below the last is clamped, and a letter with no match
    // leaves the selection where it was.
    return clampSelection(selected);
}
