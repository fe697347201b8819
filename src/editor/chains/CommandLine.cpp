/*
 * Parses and normalises the text of event command lines and finds event lists in a device's
 * EventsC. ParseExtraData turns typed data into the stored form, parseEventCommand and
 * hexPairsToBytes take a stored line back apart into bytes, and findEventHeader with eventListEnd
 * mark the lines that belong to one event.
 */
#include "editor/chains/CommandLine.h"

#include "common/HexText.h"

#include "editor/definitions/IniInteger.h"

#include <algorithm>

namespace {

int indexOfName(const QStringList& names, QStringView name) {
    // Only the first 256 names can be found, since an index is written as one byte.
    const int count = std::min(int(names.size()), CommandLine::MaxVariables);
    for (int i = 0; i < count; ++i) {
        if (name.compare(names[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QString ParseExtraData(const QString& text, int minimum, int maximum, bool keepNames,
                       const QStringList& names) {
    // Sizes come from two hex digits; a caller's larger value would make data
    // that no record's length byte can count.
    minimum = std::min(minimum, 255);
    maximum = std::min(maximum, 255);
    QString result;
    int mask = 0;
    int count = 0;
    // With a maximum of 0 no byte is written, not even the minimum's padding, and without
    // keepNames the result is just the mask "00".
    if (maximum > 0) {
        QString token;
        bool inName = false;
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n && count < maximum; ++i) {
            const QChar c = text[i];
            // This test comes before inName, so a second "<" inside a name restarts it, and one
            // arriving after a single hex digit drops that digit.
            if (c == u'<') {
                if (count < CommandLine::MaxNamedBytes) {
                    inName = true;
                    token = c;
                    continue;
                }
                // Names count only among the first eight bytes: a later one is
                // skipped whole. An unclosed one ends the data rather than
                // rescanning the text from the start.
                const qsizetype close = text.indexOf(u'>', i);
                if (close < 0)
                    break;
                i = close;
            } else if (inName) {
                token += c;
                if (c != u'>')
                    continue;
                inName = false;
                // A found name sets the mask bit for its byte position and adds one byte; an
                // unknown name adds nothing and leaves the count unchanged.
                const int index = indexOfName(names, QStringView(token).mid(1, token.size() - 2));
                if (index >= 0) {
                    mask |= 1 << count;
                    ++count;
                    result += keepNames ? token : hexByte(index);
                }
                token.clear();
            } else if (hexDigitValue(c) >= 0) {
                token += c;
                if (token.size() == 2) {
                    result += token;
                    ++count;
                    token.clear();
                }
            }
        }
        for (; count < minimum; ++count)
            result += QLatin1String("00");
    }
    // E.g. "<a>1F" with names {"x","a"}, minimum 3 and maximum 4 gives "01", "1F", padding "00"
    // and mask bit 0, so "01011F00".
    if (!keepNames)
        result.prepend(hexByte(mask));
    return result;
}

std::optional<EventCommand> parseEventCommand(const QString& line) {
    if (line.size() < CommandLine::FixedLength)
        return std::nullopt;
    quint8 fields[6];
    for (int f = 0; f < 6; ++f) {
        const int hi = hexDigitValue(line[2 * f]);
        const int lo = hexDigitValue(line[2 * f + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        fields[f] = quint8(hi << 4 | lo);
    }
    // E.g. "0204010203A5FF00" gives sizes 2 and 4, address 1.2.3, code 0xA5 and data "FF00".
    EventCommand command;
    command.minimum = fields[0];
    command.maximum = fields[1];
    command.group = fields[2];
    command.subgroup = fields[3];
    command.device = fields[4];
    command.code = fields[5];
    command.data = line.mid(CommandLine::FixedLength);
    return command;
}

Bytes hexPairsToBytes(const QString& hex) {
    Bytes bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(quint8(hexDigitValue(hex[i]) << 4 | hexDigitValue(hex[i + 1])));
    return bytes;
}

int findEventHeader(const QStringList& lines, const QString& eventName) {
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (isEventHeader(line) && line.size() == eventName.size() + 1 &&
            QStringView(line).mid(1).compare(eventName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int eventListEnd(const QStringList& lines, int header) {
    // A header on the last line, or one followed at once by another header, gives an empty list
    // with end = header + 1.
    int end = header + 1;
    while (end < lines.size() && !isEventHeader(lines[end]))
        ++end;
    return end;
}
