#pragma once

#include <QSize>

// Geometry rules of the main window that do not need a window to check.
namespace MainLayout {

inline constexpr QSize MinWindowSize{700, 600};
// The panels start below the toolbar.
inline constexpr int TopOfPanels = 84;

// The main window's minimum size within `room`, what the screen gives the
// window less its frame: 700 x 600, but never more than the room, so that
// with a large scale factor the window still fits and nothing of it (the
// tree buttons, the search box, the status line) lies off-screen.
QSize minimumWindowSize(const QSize& room);

// Height of the library list in a client area `clientHeight` high: 200 when
// there is room, less in a short window so that the tree with its buttons
// and the search box below it stay inside (down to LibraryMinHeight).
inline constexpr int LibraryHeight = 200;
inline constexpr int LibraryMinHeight = 48;
int libraryHeight(int clientHeight);

inline constexpr int SplitterMinLeft = 283;
inline constexpr int RightPartMinWidth = 318;

// Where the splitter may stand: at least 283 from the left, and the right
// part keeps 318 pixels; in a narrow window the right part wins.
int clampSplitterLeft(int left, int clientWidth);

} // namespace MainLayout
