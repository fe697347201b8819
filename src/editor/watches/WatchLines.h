#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// A device's watch lines (`WatchesL`): per watch a header line "-" + the
// watch's name, followed by its entry lines. An entry line is one leading
// character and fourteen hex digits: the target address (group, subgroup,
// device), the source address and the command code.
struct WatchEntry {
    std::array<quint8, 3> target{};
    std::array<quint8, 3> source{};
    quint8 code = 0;
};

namespace WatchLines {

inline constexpr int EntryDigits = 14;

// The entry of a line; nothing for a header line or a line whose fourteen
// characters after the first are not all hex digits.
std::optional<WatchEntry> parseEntry(const QString& line);

// The index of the header line of watch `watchName` (letter case ignored),
// -1 when there is none.
int headerIndex(const QStringList& lines, const QString& watchName);

// The lines after the header at `header` up to the next header line or the
// end; none for a header index outside the lines.
QStringList entryLines(const QStringList& lines, int header);

} // namespace WatchLines
