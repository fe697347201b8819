#include "editor/common/LongTimeText.h"

namespace LongTimeText {

QString stripZone(const QString& format) {
    QString kept;
    kept.reserve(format.size());
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            kept += c;
            continue;
        }
        if (quoted || c != QLatin1Char('t')) {
            kept += c;
            continue;
        }
        // A run of "t" outside quotes is the zone; the blanks before it
        // only set it apart.
        while (i + 1 < format.size() && format[i + 1] == QLatin1Char('t'))
            ++i;
        while (!kept.isEmpty() && kept.back().isSpace())
            kept.chop(1);
    }
    return kept.trimmed();
}

QString text(const QLocale& locale, const QTime& time) {
    return locale.toString(time, stripZone(locale.timeFormat(QLocale::LongFormat)));
}

} // namespace LongTimeText
