#pragma once

// Geometry rules of the property panels that do not need a window to check.
namespace PanelLayout {

struct Span {
    int left;
    int width;
};

// A row of `count` combo boxes sharing the space from 128 to 8 pixels before
// the panel's right edge, 4 pixels apart; `position` counts from 0.
Span comboInRow(int panelWidth, int count, int position);

// Width of an edit, combo or check box that ends 8 pixels before the edge.
inline int stretchedWidth(int panelWidth, int left) {
    return panelWidth - left - 8;
}

} // namespace PanelLayout
