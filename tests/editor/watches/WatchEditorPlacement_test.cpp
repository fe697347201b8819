/*
 * Checks placeWatchEditors, which takes a row's cell rectangles, the glyph size and the header
 * height and returns where the direction glyph and each column's combo go and whether each is
 * shown. It also checks that WatchDirection::next flips between the command and response glyphs
 * with their hints.
 */
#include "editor/watches/WatchDirection.h"
#include "editor/watches/WatchEditorPlacement.h"

#include <gtest/gtest.h>

namespace {

// Cells of a row 17 pixels high at y, with columns of 100, 200, 200, 75, 75.
std::vector<QRect> row(int y, int scrolledLeft = 0) {
    std::vector<QRect> cells;
    // Scrolling shifts every cell left by scrolledLeft, so cells can start at negative x.
    int x = -scrolledLeft;
    for (const int width : {100, 200, 200, 75, 75}) {
        cells.emplace_back(x, y, width, 17);
        x += width;
    }
    return cells;
}

TEST(WatchEditorPlacement, GlyphLeftOfFromAndCombosOverTheirCells) {
    // The last argument, 20, is the height of the column header, used for the visibility checks
    // below.
    const WatchEditorPlaces places = placeWatchEditors(row(40), QSize(16, 16), 20);
    // Left: 100 - 16 - 2; top: (40 + 57 - 16) div 2.
    EXPECT_EQ(places.glyph.bounds, QRect(82, 40, 16, 16));
    EXPECT_TRUE(places.glyph.visible);
    ASSERT_EQ(places.combos.size(), 5u);
    EXPECT_FALSE(places.combos[2].visible); // "To" has no editor
    // 500 = 100 + 200 + 200: the parameter combos sit exactly over their own cells.
    EXPECT_EQ(places.combos[3].bounds, QRect(500, 40, 75, 17));
    EXPECT_EQ(places.combos[4].bounds, QRect(575, 40, 75, 17));
    EXPECT_TRUE(places.combos[3].visible && places.combos[4].visible);

    // Scrolled sideways the editors follow their cells.
    EXPECT_EQ(placeWatchEditors(row(40, 90), QSize(16, 16), 20).glyph.bounds.left(), -8);
}

TEST(WatchEditorPlacement, NothingShowsOverTheColumnHeader) {
    // A row at y 19 starts inside the 20-pixel header and hides its editors. At y 20 they show.
    const WatchEditorPlaces under = placeWatchEditors(row(19), QSize(16, 16), 20);
    EXPECT_FALSE(under.glyph.visible);
    EXPECT_FALSE(under.combos[3].visible);
    EXPECT_TRUE(placeWatchEditors(row(20), QSize(16, 16), 20).glyph.visible);
    // Without parameter columns there are no combos to place.
    std::vector<QRect> fixedOnly = row(40);
    fixedOnly.resize(3);
    // A combo entry is still returned for each of the three fixed cells.
    EXPECT_EQ(placeWatchEditors(fixedOnly, QSize(16, 16), 20).combos.size(), 3u);
}

TEST(WatchDirection, ClickingTwiceReturnsToTheCommandGlyphWithTheLowerCaseHint) {
    const auto first = WatchDirection::next(WatchDirection::CommandGlyph);
    EXPECT_EQ(first.glyph, WatchDirection::ResponseGlyph);
    EXPECT_EQ(first.hint, "Convert to command|This watch waits for command response click to change it.");
    const auto second = WatchDirection::next(first.glyph);
    EXPECT_EQ(second.glyph, WatchDirection::CommandGlyph);
    EXPECT_EQ(second.hint, "Convert to response|This watch waits for main command click to change it.");
    EXPECT_NE(second.hint, WatchDirection::StartHint);
    // The hint after two clicks differs from StartHint only in letter case.
    EXPECT_EQ(second.hint.compare(WatchDirection::StartHint, Qt::CaseInsensitive), 0);
}

} // namespace
