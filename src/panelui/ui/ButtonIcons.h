#pragma once

#include <QPixmap>

// The maker's 105 button icons, 40x40 pixels: a glyph of the icon font on a
// coloured tile. The raw script carries only an icon's index.
namespace ButtonIcons {

inline constexpr int Size = 40;

int count();
// An empty pixmap for an index outside the list.
QPixmap icon(int index);

} // namespace ButtonIcons
