/*
 * Turns a definition file's bytes into text, choosing the encoding from its byte order mark, and
 * splits that text into lines without copying. scanDefinitionText runs that line splitter over the
 * text to find the value of a key in the first block whose header matches, and isValidTypeName
 * decides which type names can be used at all.
 */
#include "editor/definitions/DefinitionText.h"

#include "common/Cp1252.h"

#include <QStringDecoder>

QString decodeDefinitionText(const QByteArray& bytes) {
    // A UTF-8 byte order mark is removed before decoding, so it never ends up in the first line.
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
    // Without a byte order mark the bytes are decoded as Windows-1252.
    return decodeCp1252(bytes);
}

std::optional<QStringView> DefinitionLines::next() {
    const qsizetype n = Text.size();
    if (Pos >= n)
        return std::nullopt;
    const qsizetype start = Pos;
    for (qsizetype i = start; i < n; ++i) {
        const QChar c = Text[i];
        if (c == u'\r' || c == u'\n') {
            // A CR followed by LF counts as one line end; a lone CR or a lone LF ends the line
            // too. For example, "a\r\nb" gives "a", Pos moves to 3, and the next call gives "b".
            Pos = c == u'\r' && i + 1 < n && Text[i + 1] == u'\n' ? i + 2 : i + 1;
            return Text.sliced(start, i - start);
        }
    }
    // A last line without an end is still returned; a text that ends with a line end leaves Pos
    // equal to n, so no empty line follows it.
    Pos = n;
    return Text.sliced(start);
}

QStringList decodeDefinitionLines(const QByteArray& bytes) {
    const QString text = decodeDefinitionText(bytes);
    QStringList lines;
    DefinitionLines split(text);
    while (const std::optional<QStringView> line = split.next())
        lines.append(line->toString());
    return lines;
}

std::optional<QStringView> scanDefinitionText(QStringView text, QStringView section, QStringView key) {
    DefinitionLines lines(text);
    bool inBlock = false;
    while (const std::optional<QStringView> line = lines.next()) {
        if (line->isEmpty())
            continue;
        if (line->front() == u'[') {
            // A header after the matching block ends the search, so only the first block with that
            // header is searched.
            if (inBlock)
                return std::nullopt;
            // The header's first and last characters are dropped, so "[Commands]" gives
            // "Commands". A one-character line such as "[" never matches.
            if (line->size() >= 2 && line->sliced(1, line->size() - 2) == section)
                inBlock = true;
            continue;
        }
        // The key must be followed directly by "=": with key "Count", "Count=5" gives "5", while
        // "Count =5" and "CountX=5" do not match.
        if (inBlock && line->size() > key.size() && line->at(key.size()) == u'=' && line->startsWith(key))
            return line->sliced(key.size() + 1);
    }
    return std::nullopt;
}

bool isValidTypeName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Only ASCII letters, digits and "_" are allowed; any other character, accented letters
        // included, makes the name invalid.
        const bool ok =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok)
            return false;
    }
    return true;
}
