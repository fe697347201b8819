#include "app/shell/MainLayout.h"

#include <algorithm>

namespace MainLayout {

int clampSplitterLeft(int left, int clientWidth) {
    left = std::max(left, SplitterMinLeft);
    if (clientWidth - left < RightPartMinWidth)
        left = clientWidth - RightPartMinWidth;
    return left;
}

QSize minimumWindowSize(const QSize& room) {
    return MinWindowSize.boundedTo(room).expandedTo(QSize(1, 1));
}

int libraryHeight(int clientHeight) {
    // Above the library the toolbar; below it the tree (its label, at least
    // a few rows and its button row) and the search box.
    constexpr int Below = 8 + 120 + 44;
    return std::clamp(clientHeight - TopOfPanels - Below, LibraryMinHeight, LibraryHeight);
}

} // namespace MainLayout
