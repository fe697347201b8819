/*
 * Example: a 400-pixel panel with two combos gives width 128, at lefts 128 and 260.
 */
#include "editor/properties/PanelLayout.h"

namespace PanelLayout {

Span comboInRow(int panelWidth, int count, int position) {
    if (count <= 0)
        return {128, 0};
    const int width = (panelWidth - 136) / count - 4;
    return {128 + (width + 4) * position, width};
}

} // namespace PanelLayout
