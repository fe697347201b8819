#pragma once

#include <QString>

#include <vector>

// One column of the watch list: its caption, its width in pixels and its
// tag (1 for a parameter whose name was opened by "<", else 0).
struct WatchColumn {
    QString caption;
    int width = 0;
    int tag = 0;
    friend bool operator==(const WatchColumn&, const WatchColumn&) = default;
};

namespace WatchColumns {

inline constexpr int WatchFor = 0;
inline constexpr int From = 1;
inline constexpr int To = 2;
inline constexpr int FirstParameter = 3;
// A definition may list no more parameters than this; the rest are left
// out, so a damaged definition cannot fill the panel with editors.
inline constexpr int MaxParameters = 64;

// "Watch For" (100 pixels), "From" and "To" (200 each), then one 75-pixel
// column per parameter of `prms`: names written back to back, each opened
// by "[" or "<" and closed by "]" or ">" ("[Level]<Target>"). Only the
// closing characters are looked for: whatever lies between two closings is
// one name, its first character the opening one. Text after the last
// closing is no name.
std::vector<WatchColumn> forParameters(const QString& prms);

} // namespace WatchColumns
