#pragma once

// The bus monitor window's size and the widths of its grid columns between
// runs, in the settings store under the key "Monitor": "Width" and "Height"
// (pixels) and "Columns", the widths of the columns before the last one
// (which takes the rest of the grid's width), joined by ",". Values that are
// missing, unreadable or out of bounds leave the window's own defaults.
#include <QList>
#include <QString>

class SettingsStore;

namespace MonitorLayout {

inline const QString Group = QStringLiteral("Monitor");
// Bounds of what is taken from the store: no screen needs more.
inline constexpr int MaxExtent = 16384;
inline constexpr int StoredColumns = 5;

struct Layout {
    int width = 0;      // 0: none stored
    int height = 0;     // 0: none stored
    QList<int> columns; // empty, or StoredColumns widths
};

Layout read(const SettingsStore& store);
// Failures are silent: the layout is a convenience, not the user's data.
void write(SettingsStore& store, const Layout& layout);

} // namespace MonitorLayout
