#pragma once

#include <QRect>
#include <QSize>

#include <vector>

// Where the row editors of the watch list go over the selected row, in the
// list's coordinates: the direction glyph left of the "From" cell, centred
// on the row, and each parameter combo over its own cell. An editor whose
// cell's top lies above `headerBottom` has scrolled under the column header
// and is hidden.
struct WatchEditorPlace {
    QRect bounds;
    bool visible = false;
};

struct WatchEditorPlaces {
    WatchEditorPlace glyph;
    // Indexed by column; only entries from the first parameter column on
    // are set.
    std::vector<WatchEditorPlace> combos;
};

// `cells` holds the selected row's cell bounds, one per column.
WatchEditorPlaces placeWatchEditors(const std::vector<QRect>& cells, QSize glyphSize, int headerBottom);
