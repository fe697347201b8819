/*
 * Layout arithmetic for the main window: clamps the splitter and shares a panel row evenly among
 * combo boxes.
 */
#include "editor/mainwindow/MainLayout.h"

#include <algorithm>

namespace MainLayout {

int clampSplitterLeft(int left, int clientWidth) {
    left = std::max(left, SplitterMinLeft);
    if (clientWidth - left < RightPartMinWidth)
        left = clientWidth - RightPartMinWidth;
    return left;
}

Span comboInRow(int panelWidth, int count, int position) {
    if (count <= 0)
        return {128, 0};
    // E.g. panel 536, count 4: width = 400/4 - 4 = 96; position 1 starts at 228.
    const int width = (panelWidth - 136) / count - 4;
    return {128 + (width + 4) * position, width};
}

} // namespace MainLayout
