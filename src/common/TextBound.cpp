#include "common/TextBound.h"

#include "common/ShownText.h"

#include <algorithm>

bool TextBound::holds(QStringView text) const {
    // Each code unit counts at least once: a text longer than that is past
    // the bound without a look at its lines.
    if (text.size() > Length)
        return false;
    qsizetype length = text.size();
    qsizetype lines = 0;
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        if (i - lineStart > LineLength || ++lines > Lines)
            return false;
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        else
            ++length; // a lone LF or CR is stored as CR LF
        lineStart = i + 1;
    }
    if (lineStart < size && (size - lineStart > LineLength || ++lines > Lines))
        return false;
    return length <= Length;
}

namespace {

// The next line break at or after a position. Each kind of break is looked
// for once past the one found before, so that passing a text costs one scan
// of it, however its breaks mix.
class BreakFinder {
public:
    explicit BreakFinder(QStringView text)
        : Text(text) {}
    qsizetype next(qsizetype from) {
        Cr = ahead(Cr, u'\r', from);
        Lf = ahead(Lf, u'\n', from);
        if (Cr < 0)
            return Lf < 0 ? Text.size() : Lf;
        return Lf < 0 ? Cr : std::min(Cr, Lf);
    }

private:
    qsizetype ahead(qsizetype found, char16_t c, qsizetype from) const {
        // -1: none is left; a position behind `from` is looked for again.
        return found == -1 || found >= from ? found : Text.indexOf(QChar(c), from);
    }
    QStringView Text;
    qsizetype Cr = -2;
    qsizetype Lf = -2;
};

} // namespace

QString TextBound::cut(QStringView whole) const {
    // Only the text's beginning is looked at, a few times what can be shown:
    // the lines of a huge text are not looked for to its end.
    const QStringView text = whole.first(std::min(whole.size(), 4 * Length));
    QString out;
    BreakFinder breaks(text);
    qsizetype stored = 0;
    qsizetype lines = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        // Room for one more whole line and its break, and for the cut mark
        // after it.
        if (lines + 2 > Lines || stored + LineLength + 4 > Length) {
            out += CutMark;
            return out;
        }
        const qsizetype end = breaks.next(at);
        const QString line = shownText(text.sliced(at, end - at), LineLength - 1);
        out += line;
        stored += line.size();
        ++lines;
        if (end == text.size())
            break;
        out += QLatin1Char('\n');
        stored += 2;
        at = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
    // What lies past the part looked at is left out as well.
    if (text.size() < whole.size() && !out.endsWith(CutMark))
        out += CutMark;
    return out;
}
