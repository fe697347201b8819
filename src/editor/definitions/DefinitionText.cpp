#include "editor/definitions/DefinitionText.h"

#include "common/Cp1252.h"

#include <QStringDecoder>

namespace {

QString decodeText(const QByteArray& bytes) {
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
    const QString search = key + QLatin1Char('=');
    bool inBlock = false;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (line.front() == u'[') {
            if (inBlock)
                return def;
            if (line.size() >= 2 && QStringView(line).mid(1, line.size() - 2) == section)
                inBlock = true;
            continue;
        }
        if (inBlock && line.startsWith(search))
            return line.mid(search.size());
    }
    return def;
}

bool isValidTypeName(const QString& name) {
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
