/*
 * Turns one bus message's bytes into the texts the monitor shows: its kind from the command code,
 * the whole message as spaced upper-case hex, and the data bytes alone as hex. Both hex texts size
 * their QString exactly first and let appendHex write through a moving pointer, so each length
 * formula must match the characters written.
 */
#include "link/monitor/BusMessageText.h"

namespace BusMessageText {

namespace {

constexpr char Digits[] = "0123456789ABCDEF";

// Writes two digits per byte and moves `out` past them; the caller's buffer must have room for
// them.
void appendHex(QChar*& out, QByteArrayView bytes) {
    for (const char c : bytes) {
        const auto b = quint8(c);
        *out++ = QLatin1Char(Digits[b >> 4]);
        *out++ = QLatin1Char(Digits[b & 0x0F]);
    }
}

} // namespace

Kind kindOf(quint8 code) {
    if (code >= 0x0A && code <= 0x13)
        return Kind::Broadcast;
    return code >= 0x80 ? Kind::Response : Kind::Command;
}

QString kindText(Kind kind) {
    switch (kind) {
    case Kind::Broadcast:
        return QStringLiteral("Broadcast");
    case Kind::Response:
        return QStringLiteral("Response");
    case Kind::Command:
        break;
    }
    return QStringLiteral("Command");
}

// Written straight into the string's buffer: the monitor makes these lines
// for every message of a busy bus and for every row of an export.
QString fullLine(QByteArrayView message) {
    if (message.size() < MinLength)
        return {};
    // Two characters per byte plus three blanks: an 8-byte message gives 19 characters, as in
    // "010203 0A0B0C 8F 11".
    QString line(message.size() * 2 + 3, Qt::Uninitialized);
    QChar* out = line.data();
    appendHex(out, message.first(3));
    *out++ = QLatin1Char(' ');
    appendHex(out, message.sliced(3, 3));
    *out++ = QLatin1Char(' ');
    appendHex(out, message.sliced(6, 1));
    *out++ = QLatin1Char(' ');
    appendHex(out, message.sliced(7));
    return line;
}

QString dataText(QByteArrayView message) {
    if (message.size() <= MinLength)
        return {};
    QString text(message.size() * 2 - 2 * MinLength, Qt::Uninitialized);
    QChar* out = text.data();
    appendHex(out, message.sliced(MinLength));
    return text;
}

} // namespace BusMessageText
