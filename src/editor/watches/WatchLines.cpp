/*
 * Reads a device's watch lines: finds a watch's header by name, collects the lines under it and
 * decodes entry lines into two three-byte addresses and a code.
 */
#include "editor/watches/WatchLines.h"

#include "common/HexText.h"

namespace {

const QLatin1Char HeaderMark('-');

// Any pair with a negative value rejects the whole address.
std::optional<std::array<quint8, 3>> readAddress(QStringView digits) {
    std::array<quint8, 3> address{};
    for (int i = 0; i < 3; ++i) {
        const int value = hexPairValue(digits.mid(2 * i, 2));
        if (value < 0)
            return std::nullopt;
        address[i] = quint8(value);
    }
    return address;
}

} // namespace

namespace WatchLines {

std::optional<WatchEntry> parseEntry(const QString& line) {
    // Needs 15 characters: the first is skipped, fourteen digits are read and any rest is ignored.
    // "X0102030A0B0C80" gives target 01.02.03, source 0A.0B.0C and code 80.
    if (line.startsWith(HeaderMark) || line.size() < 1 + EntryDigits)
        return std::nullopt;
    const QStringView digits = QStringView(line).mid(1, EntryDigits);
    const auto target = readAddress(digits.mid(0, 6));
    const auto source = readAddress(digits.mid(6, 6));
    const int code = hexPairValue(digits.mid(12, 2));
    if (!target || !source || code < 0)
        return std::nullopt;
    return WatchEntry{*target, *source, quint8(code)};
}

int headerIndex(const QStringList& lines, const QString& watchName) {
    const QString header = HeaderMark + watchName;
    // The first case-insensitive match wins.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(header, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList entryLines(const QStringList& lines, int header) {
    QStringList entries;
    if (header < 0 || header >= lines.size())
        return entries;
    // Lines are copied unchecked, up to the next "-" line.
    for (int i = header + 1; i < lines.size() && !lines[i].startsWith(HeaderMark); ++i)
        entries.append(lines[i]);
    return entries;
}

} // namespace WatchLines
