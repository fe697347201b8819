#include "panelui/script/RawScript.h"

#include <algorithm>

RawScript RawScript::fromText(const QString& text) {
    RawScript script;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        script.Lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        script.Lines.append(text.mid(start));
    else
        script.EndsWithBreak = !script.Lines.isEmpty();
    return script;
}

std::optional<QString> RawScript::lineOf(QStringView text, int index) {
    qsizetype start = 0;
    int line = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size && line <= index; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        if (line++ == index)
            return text.sliced(start, i - start).toString();
        if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (line == index && start < size)
        return text.sliced(start).toString();
    return std::nullopt;
}

QString RawScript::text() const {
    QString result = Lines.join(LineBreak);
    if (EndsWithBreak)
        result += LineBreak;
    return result;
}

void RawScript::append(const QString& line) {
    if (Lines.isEmpty())
        EndsWithBreak = true;
    Lines.append(line);
}

void RawScript::insert(int index, const QString& line) {
    if (index == count())
        append(line);
    else if (index >= 0 && index < count())
        Lines.insert(index, line);
}

void RawScript::replace(int index, const QString& line) {
    if (index >= 0 && index < count())
        Lines[index] = line;
}

void RawScript::remove(int index) {
    if (index < 0 || index >= count())
        return;
    // Removing the last line takes the text up to the break before it away,
    // so the line above keeps its break.
    if (index == count() - 1)
        EndsWithBreak = true;
    Lines.removeAt(index);
    if (Lines.isEmpty())
        EndsWithBreak = false;
}

void RawScript::clear() {
    Lines.clear();
    EndsWithBreak = false;
}

bool RawScript::exchange(int a, int b) {
    if (a < 0 || b < 0 || a >= count() || b >= count())
        return false;
    Lines.swapItemsAt(a, b);
    return true;
}

void RawScript::padTo(int lines) {
    while (count() < lines)
        append(QString());
}

int RawScript::indexOfIgnoringCase(const QString& text, int from) const {
    for (int i = std::max(0, from); i < count(); ++i) {
        if (Lines[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int RawScript::FindRawLine(const QString& prefix) const {
    for (int i = 0; i < count(); ++i) {
        if (Lines[i].startsWith(prefix))
            return i;
    }
    return -1;
}
