#include "editor/definitions/OrdinaryIni.h"
#include "editor/library/DeviceTiles.h"

#include "support/TileFolder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(DeviceTiles, ScanListsValidDefinitionsSortedByName) {
    const TileFolder folder;
    DeviceTiles tiles;
    tiles.scan(folder.path());

    // Bad-Name (not a type name), Upper.INI (extension case), .Hidden.ini and
    // the folder Folder.ini are not listed; the rest go by name, any case.
    QStringList names;
    for (int i = 0; i < tiles.count(); ++i) {
        names << tiles.fileName(i);
        EXPECT_EQ(tiles.tile(i).fileName, tiles.fileName(i));
    }
    EXPECT_EQ(names, (QStringList{"Lamp.ini", "Meter.ini", "pump.ini", "Valve.ini"}));
}

TEST(DeviceTiles, GeneralKeysReadByOrdinaryIniRules) {
    const TileFolder folder;
    DeviceTiles tiles;
    tiles.scan(folder.path());
    ASSERT_EQ(tiles.count(), 4);

    const DeviceTile& valve = tiles.tile(3);
    EXPECT_EQ(valve.typeName, "Valve");
    EXPECT_EQ(valve.PartID, "Valve V2");
    EXPECT_EQ(valve.PartIDFull, "Valve, two-way, 24 V");
    EXPECT_EQ(valve.Description, "Two-way valve with position feedback.");
    EXPECT_EQ(valve.infoText(), "Manufacturer: Hydra Works     Version: 1.4     Protocols: tvnt1,tvnw1");

    // PartID present but empty stays empty; only the first [General] counts.
    const DeviceTile& pump = tiles.tile(2);
    EXPECT_EQ(pump.PartID, "");
    EXPECT_EQ(pump.Manufacturer, "Ferro");

    // No PartID: the type name.
    const DeviceTile& meter = tiles.tile(1);
    EXPECT_EQ(meter.PartID, "Meter");
    EXPECT_EQ(meter.Version, "2");
    EXPECT_EQ(meter.Description, "Energy meter");
}

TEST(DeviceTiles, MissingOrBrokenIconLeavesTileWithBlankIcon) {
    const TileFolder folder;
    DeviceTiles tiles;
    tiles.scan(folder.path());
    ASSERT_EQ(tiles.count(), 4);
    EXPECT_TRUE(tiles.tile(0).icon.isNull()); // Lamp: not an image
    EXPECT_EQ(tiles.tile(0).Description, "Icon is not an image");
    EXPECT_TRUE(tiles.tile(1).icon.isNull()); // Meter: no icon
    EXPECT_EQ(tiles.tile(2).icon.size(), QSize(32, 16));
    EXPECT_EQ(tiles.tile(3).icon.size(), QSize(80, 80));
}

// The tile shows the middle of an icon that is larger than its box: only
// that part is kept. An icon beyond the bounds is not read at all.
TEST(DeviceTiles, TilesKeepOnlyWhatTheirBoxShows) {
    QTemporaryDir dir;
    QImage wide(200, 60, QImage::Format_ARGB32);
    wide.fill(Qt::white);
    wide.setPixel(100, 30, qRgb(255, 0, 0)); // the middle
    ASSERT_TRUE(wide.save(dir.filePath("Wide.png")));
    QImage huge(1100, 1100, QImage::Format_ARGB32);
    huge.fill(Qt::blue);
    ASSERT_TRUE(huge.save(dir.filePath("Huge.png")));

    const DeviceTile w = DeviceTiles::readTile("Wide", "[General]\n", dir.filePath("Wide.png"), 80);
    EXPECT_EQ(w.icon.size(), QSize(80, 60));
    EXPECT_EQ(w.icon.pixel(40, 30), qRgb(255, 0, 0));
    EXPECT_TRUE(w.iconProblem.isEmpty());
    const DeviceTile h = DeviceTiles::readTile("Huge", "[General]\n", dir.filePath("Huge.png"), 80);
    EXPECT_TRUE(h.icon.isNull());
    EXPECT_EQ(h.iconProblem, "it is larger than 1024 x 1024 pixels");
}

TEST(DeviceTiles, EmptyOrMissingFolderHasNoTiles) {
    QTemporaryDir empty;
    DeviceTiles tiles;
    tiles.scan(empty.path());
    EXPECT_TRUE(tiles.isEmpty());
    tiles.scan(empty.filePath("absent"));
    EXPECT_TRUE(tiles.isEmpty());
    // No folder set: not the working folder either.
    const TileFolder folder;
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(folder.path());
    tiles.scan(QString());
    QDir::setCurrent(cwd);
    EXPECT_TRUE(tiles.isEmpty());
    EXPECT_EQ(tiles.selectionAfterKey(-1, Qt::Key_Down), -1);
}

TEST(DeviceTiles, KeysStepJumpAndClamp) {
    const TileFolder folder;
    DeviceTiles tiles; // Lamp, Meter, pump, Valve
    tiles.scan(folder.path());
    struct Case {
        int from, key, to;
    } const cases[] = {
        {0, Qt::Key_Down, 1},   {1, Qt::Key_Up, 0}, {3, Qt::Key_Down, 3}, // last stays last
        {0, Qt::Key_Up, 0},                                               // first stays first
        {0, Qt::Key_P, 2}, // letter matches "pump" whatever the case
        {0, Qt::Key_V, 3},      {2, Qt::Key_M, 1},  {2, Qt::Key_X, 2}, // no match keeps the selection
        {-1, Qt::Key_Shift, 0},                                        // any key clamps
    };
    for (const auto& c : cases)
        EXPECT_EQ(tiles.selectionAfterKey(c.from, c.key), c.to) << c.from << " key " << c.key;
}

TEST(TileGeometry, HitTestAndPlacesScaleWithPixelsPerInch) {
    const TileGeometry at120(120);
    EXPECT_EQ(at120.pitch(), 115);
    // 10 pixels below the top of the third tile's row.
    EXPECT_EQ(at120.rowAt(2 * 115 + 10, 5), 2);
    EXPECT_EQ(at120.rowAt(-50, 5), 0);
    EXPECT_EQ(at120.rowAt(10 * 115, 5), 4);
    EXPECT_EQ(at120.rowAt(10, 0), -1);

    // The frame stays on its tile where 92 * ppi / 96 is not whole.
    const TileGeometry at100(100);
    EXPECT_EQ(at100.pitch(), 95);
    EXPECT_EQ(at100.frameTop(20), 20 * 95 + 4);
    EXPECT_EQ(at100.rowAt(at100.frameTop(20), 30), 20);
    EXPECT_EQ(TileGeometry(96).frameTop(1), 96);
}

TEST(OrdinaryIniSection, NamesIgnoreCaseValuesTrimmed) {
    const QStringList lines{"Key=outside", "  [ GENERAL ]", "; Key=comment", " key  =  one  ", "KEY=two",
                            "empty=",      "noequals",      "[general]",     "late=ignored"};
    const OrdinaryIniSection s(lines, "General");
    EXPECT_EQ(s.value("Key"), "one");
    EXPECT_TRUE(s.contains("EMPTY"));
    EXPECT_EQ(s.value("empty", "def"), "");
    EXPECT_EQ(s.value("late", "def"), "def");
    EXPECT_EQ(OrdinaryIniSection(lines, "Other").value("Key", "def"), "def");
}
