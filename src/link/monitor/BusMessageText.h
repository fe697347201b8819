#pragma once

// The texts of one bus message as the monitor shows it: its kind, its full
// hex line and its data. A message is To (3 bytes), From (3 bytes), the
// command code, then the data.
#include <QByteArrayView>
#include <QString>

namespace BusMessageText {

// The monitor shows messages of this many bytes or more.
inline constexpr int MinLength = 7;

enum class Kind { Command, Response, Broadcast };
// Codes 10 to 19 are broadcasts, 0x80 and above responses, the rest commands.
Kind kindOf(quint8 code);
QString kindText(Kind kind);

// Two upper-case hex digits per byte, a blank after bytes 2, 5 and 6, so that
// To, From, command and data stand apart ("010203 0A0B0C 8F 11FF").
QString fullLine(QByteArrayView message);
// The data bytes as the full line shows them (empty for a 7-byte message).
QString dataText(QByteArrayView message);

} // namespace BusMessageText
