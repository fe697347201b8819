/*
 * Turns a definition file's bytes into lines and reads values from them. decodeText picks UTF-8,
 * UTF-16 LE or UTF-16 BE by a leading byte-order mark and falls back to Windows-1252.
 * decodeDefinitionLines splits the text at CR LF, LF or CR. scanDefinitionValue looks up a key
 * within one section. The file also holds the checks for protocol lists and type names.
 */
#include "editor/DefinitionText.h"

#include <QStringDecoder>

namespace {

QString decodeCp1252(const QByteArray& bytes) {
    // The 0x80-0x9F block of Windows-1252; the five undefined slots map to
    // the C1 control of the same value, as the system converters do.
    static constexpr char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out;
    // Each byte gives exactly one UTF-16 unit, so the string is sized once and then filled by
    // index.
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return out;
}

QString decodeText(const QByteArray& bytes) {
    // The byte-order mark itself is dropped before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d(bytes.mid(2));
    }
    return decodeCp1252(bytes);
}

} // namespace

QStringList decodeDefinitionLines(const QByteArray& bytes) {
    const QString text = decodeText(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A break ends a line even when that line is empty, so "a\r\n\r\nb" gives "a", "", "b". A
        // final break adds no empty line.
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString scanDefinitionValue(const QStringList& lines, const QString& section, const QString& key,
                            const QString& def) {
    // Keys match case-sensitively, only at the start of a line and with '=' directly after them.
    // So the line "Count =5" does not match the key "Count".
    const QString search = key + QLatin1Char('=');
    bool inBlock = false;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        // Any header after the wanted section ends the search, including a repeat of the same
        // section. A key found only in a later block is not returned.
        if (line.front() == u'[') {
            if (inBlock)
                return def;
            // The header is compared without its first and last character, whatever that last
            // character is, and the section name is case-sensitive.
            if (line.size() >= 2 && QStringView(line).mid(1, line.size() - 2) == section)
                inBlock = true;
            continue;
        }
        if (inBlock && line.startsWith(search))
            return line.mid(search.size());
    }
    return def;
}

bool protocolsContain(const QString& protocols, const QString& token) {
    // The appended comma lets the last token match as "token,". A token ending in '*' is found
    // wherever its prefix occurs in the list.
    const QString haystack = protocols + QLatin1Char(',');
    if (token.endsWith(QLatin1Char('*')))
        return haystack.contains(token.left(token.size() - 1));
    return haystack.contains(token + QLatin1Char(','));
}

bool isValidTypeName(const QString& name) {
    // Only ASCII letters, digits and '_' pass, so the file name built from a type name cannot
    // carry a separator or a dot.
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok)
            return false;
    }
    return true;
}
