/*
 * Computes where the direction glyph and the parameter combos sit over the selected row. Column 0
 * gets nothing, and with fewer than two cells the glyph stays hidden.
 */
#include "editor/watches/WatchEditorPlacement.h"

#include "editor/watches/WatchColumns.h"

WatchEditorPlaces placeWatchEditors(const std::vector<QRect>& cells, QSize glyphSize, int headerBottom) {
    WatchEditorPlaces places;
    places.combos.resize(cells.size());
    for (std::size_t c = WatchColumns::From; c < cells.size(); ++c) {
        const QRect& cell = cells[c];
        const bool visible = cell.top() >= headerBottom;
        if (int(c) == WatchColumns::From) {
            // The cell's bottom edge lies just below its last pixel row.
            const int top = (cell.top() + cell.top() + cell.height() - glyphSize.height()) / 2;
            places.glyph = {QRect(QPoint(cell.left() - glyphSize.width() - 2, top), glyphSize), visible};
        } else if (int(c) >= WatchColumns::FirstParameter) {
            places.combos[c] = {cell, visible};
        }
    }
    return places;
}
