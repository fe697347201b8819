#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>

#include <optional>
#include <vector>

// What the add-device dialog shows of one definition in the devices folder.
struct DeviceTile {
    QString fileName; // type name + ".ini"
    QString typeName;
    QString PartID; // the type name when the key is absent
    QString PartIDFull;
    QString Manufacturer;
    QString Version;
    QString Protocols;
    QString Description;
    // What the tile shows of the icon: the icon, centred and not stretched,
    // cut to the tile's icon box. Null when the icon is missing, not a readable
    // image or too large: the tile is still shown, with a blank icon and
    // `iconProblem` saying why (empty when there is no icon file).
    QImage icon;
    QString iconProblem;

    // "Manufacturer: ...     Version: ...     Protocols: ..."
    QString infoText() const;
};

// Places of the tiles in the dialog's scroll box, in content coordinates at
// the window's pixels per inch. Every size is given at 96 pixels per inch and
// scaled with integer division.
class TileGeometry {
public:
    static constexpr int Pitch = 92;
    static constexpr int FrameMargin = 4;
    static constexpr int FrameWidth = 400;
    static constexpr int FrameHeight = 88;
    static constexpr int IconLeft = 8;
    static constexpr int IconTop = 8;
    static constexpr int IconSize = 80;
    static constexpr int TextLeft = 96;
    static constexpr int TitleTop = 12;
    static constexpr int TextWidth = 300;
    static constexpr int DescriptionGap = 4; // below the description, inside the icon's height
    static constexpr int BoxWidth = 433;
    static constexpr int BoxHeight = 449;

    explicit TileGeometry(int pixelsPerInch = 96)
        : Ppi(pixelsPerInch > 0 ? pixelsPerInch : 96) {}

    int scaled(int value) const { return value * Ppi / 96; }
    int pitch() const { return scaled(Pitch); }
    int tileTop(int index) const { return index * pitch(); }
    // The selection frame sits on the tile's own top so that it never drifts
    // off its tile at any pixels per inch.
    int frameTop(int index) const { return tileTop(index) + scaled(FrameMargin); }
    // The tile under a content y (pointer y plus scroll position), clamped to
    // the tiles; -1 when there are none.
    int rowAt(int contentY, int count) const;

private:
    int Ppi;
};

// The definitions of the devices folder as tiles: every regular "*.ini"
// file (exact case) whose name before ".ini" is a valid type name, sorted by
// name ignoring case. The [General] keys are read by ordinary ini rules.
// A tile's definition and icon are read the first time the tile is asked
// for, so that a large folder costs only what is shown of it.
class DeviceTiles {
public:
    // Lists the folder; an empty or missing folder gives no tiles. Icons are
    // kept at most `iconBox` pixels square, the tiles' icon box.
    void scan(const QString& devicesDir, int iconBox = TileGeometry::IconSize);
    // Builds one tile from a definition's bytes and its icon file.
    static DeviceTile readTile(const QString& typeName, const QByteArray& definition, const QString& iconPath,
                               int iconBox = TileGeometry::IconSize);

    int count() const { return int(FileNames.size()); }
    bool isEmpty() const { return FileNames.empty(); }
    // Type name + ".ini", known without reading the file.
    const QString& fileName(int index) const { return FileNames[size_t(index)]; }
    QString typeName(int index) const;
    // The whole tile, read from the folder when first asked for.
    const DeviceTile& tile(int index) const;

    // Selection rules of the dialog's keys: Up and Down step, a letter A-Z
    // jumps to the first file name starting with it (either case); the
    // result is clamped to the tiles (-1 when there are none).
    int selectionAfterKey(int selected, int key) const;
    int clampSelection(int selected) const;

private:
    QString Dir;
    int IconBox = TileGeometry::IconSize;
    std::vector<QString> FileNames;
    // Read on demand; the tiles' content is a cache of the folder's files.
    mutable std::vector<std::optional<DeviceTile>> Read;
};
