/*
 * Holds a script as a list of lines plus a flag for a break after the last line, so text() can
 * rebuild the line structure of what was read. One splitter serves fromText, lineViews and lineOf,
 * so all three cut lines identically at CR LF, a lone LF or a lone CR. The editing operations
 * ignore indices outside the lines and keep the trailing-break flag in step as lines are added or
 * removed.
 */
#include "panelui/script/RawScript.h"

#include <algorithm>

namespace {

// The lines of a script's text one by one, split as fromText splits them,
// so that reading one line, all of them, or views of them agree.
class LineSplitter {
public:
    explicit LineSplitter(QStringView text)
        : Text(text) {}

    // Returns the text up to the next break and moves past it, taking CR LF as one break; after
    // the last break it returns the rest, if there is any. Example: "a\r\nb\n" gives "a", "b",
    // then none; "a\n\nb" gives "a", "", "b".
    std::optional<QStringView> next() {
        const qsizetype size = Text.size();
        for (qsizetype i = Start; i < size; ++i) {
            const QChar c = Text[i];
            if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                continue;
            const QStringView line = Text.sliced(Start, i - Start);
            if (c == QLatin1Char('\r') && i + 1 < size && Text[i + 1] == QLatin1Char('\n'))
                ++i;
            Start = i + 1;
            return line;
        }
        // A text ending in a break yields no empty last line; endsWithBreak records that break
        // instead.
        if (Start >= size)
            return std::nullopt;
        const QStringView last = Text.sliced(Start);
        Start = size;
        return last;
    }

    // Once next() has come back empty: whether a break ends the last line.
    bool endsWithBreak() const {
        const qsizetype size = Text.size();
        return size > 0 && (Text[size - 1] == QLatin1Char('\r') || Text[size - 1] == QLatin1Char('\n'));
    }

private:
    const QStringView Text;
    qsizetype Start = 0;
};

} // namespace

RawScript RawScript::fromText(const QString& text) {
    RawScript script;
    LineSplitter lines(text);
    while (const std::optional<QStringView> line = lines.next())
        script.Lines.append(line->toString());
    // Breaks are kept only as this flag and the line list, so text() writes CR LF whatever break
    // the text had.
    script.EndsWithBreak = lines.endsWithBreak();
    return script;
}

QList<QStringView> RawScript::lineViews(QStringView text) {
    QList<QStringView> views;
    LineSplitter lines(text);
    while (const std::optional<QStringView> line = lines.next())
        views.append(*line);
    return views;
}

std::optional<QString> RawScript::lineOf(QStringView text, int index) {
    LineSplitter lines(text);
    // Splitting stops at the wanted line, so the rest of the text is never cut.
    for (int i = 0; const std::optional<QStringView> line = lines.next(); ++i) {
        if (i == index)
            return line->toString();
    }
    return std::nullopt;
}

QString RawScript::text() const {
    QString result = Lines.join(LineBreak);
    if (EndsWithBreak)
        result += LineBreak;
    return result;
}

void RawScript::append(const QString& line) {
    // Appending to a non-empty script keeps the flag, so "a" plus "b" becomes "a\r\nb" and "a\r\n"
    // plus "b" becomes "a\r\nb\r\n".
    if (Lines.isEmpty())
        EndsWithBreak = true;
    Lines.append(line);
}

void RawScript::insert(int index, const QString& line) {
    // An index equal to count() goes through append so that the break flag is handled.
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
    // An empty script has no text, so it has no break either.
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
    // Padding goes through append, so on an empty script padTo(2) gives two empty lines and the
    // text "\r\n\r\n".
    while (count() < lines)
        append(QString());
}

int RawScript::indexOfIgnoringCase(const QString& text, int from) const {
    // A negative start is read as 0.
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
