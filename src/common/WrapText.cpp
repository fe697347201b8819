#include "common/WrapText.h"

QString WrapText(const QString& text, int maxWidth, const std::function<int(const QString&)>& width) {
    QString result;
    QString line;
    // CR LF goes only between lines, never before the first one.
    const auto emitLine = [&result](const QString& piece) {
        if (!result.isEmpty())
            result += QStringLiteral("\r\n");
        result += piece;
    };
    for (const QChar c : text) {
        line += c;
        if (width(line) <= maxWidth)
            continue;
        // The line breaks after its last blank. When there is no blank, or the blank is the last
        // character, the whole line, overflowing character included, is emitted and nothing
        // carries over.
        const qsizetype blank = line.lastIndexOf(QLatin1Char(' '));
        const QString tail = blank < 0 || blank == line.size() - 1 ? QString() : line.mid(blank + 1);
        emitLine(line.left(line.size() - tail.size()));
        line = tail;
    }
    if (!line.isEmpty())
        emitLine(line);
    return result;
}
