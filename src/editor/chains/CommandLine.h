#pragma once

#include "common/Bytes.h"

#include <QString>
#include <QStringList>

#include <optional>

// The event command line: two hex digits each of the minimum and maximum
// number of data bytes, six of the target address, two of the command code,
// then the data text (hex pairs as typed and "<" name ">" for public
// variables). In a device's EventsC an event's lines follow its header line
// "-" + event name.
namespace CommandLine {
inline constexpr int FixedLength = 12;   // sizes, address and code
inline constexpr int MaxNamedBytes = 8;  // names stand only among the first eight data bytes
inline constexpr int MaxVariables = 256; // a variable index is stored in one byte
} // namespace CommandLine

// Normalises command data: hex pairs (either case, kept as typed) and
// "<" name ">" among the first eight data bytes, at most `maximum` and at
// least `minimum` bytes (padded with "00"). Names are resolved against
// `names` ignoring case (index = first match); unknown names and anything else
// are dropped. With `keepNames` the names stay as typed; without, each becomes
// its index in two hex digits and the variable mask (bit j: data byte j is a
// variable index) goes in front as two hex digits.
QString ParseExtraData(const QString& text, int minimum, int maximum, bool keepNames,
                       const QStringList& names);

// One event command line taken apart.
struct EventCommand {
    quint8 minimum = 0;
    quint8 maximum = 0;
    quint8 group = 0;
    quint8 subgroup = 0;
    quint8 device = 0;
    quint8 code = 0;
    QString data; // characters 13 and on, as stored
};

// Reads the first twelve characters as six hex bytes; nothing when they are
// missing or not hex.
std::optional<EventCommand> parseEventCommand(const QString& line);

// Reads a run of hex pairs (the output of ParseExtraData without names);
// a trailing single digit is ignored.
Bytes hexPairsToBytes(const QString& hex);

inline bool isEventHeader(const QString& line) {
    return line.startsWith(QLatin1Char('-'));
}

// Index of the first line equal to "-" + name ignoring case, or -1.
int findEventHeader(const QStringList& lines, const QString& eventName);

// One past the last command line of the list whose header is at `header`:
// the next header or the end of the list.
int eventListEnd(const QStringList& lines, int header);
