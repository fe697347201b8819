/*
 * Takes button lines of the raw script apart: the fields before the first colon, the title up to
 * the next bar, and the segments after each bar, which are sorted into page commands and listen
 * rules. cutButtonLine makes the view-only split the export walks, and parseButtonLine reuses it,
 * so both agree on where the display part ends. Small helpers read a line's leading hex byte and
 * check user text for characters that would split a line where it is placed.
 */
#include "panelui/script/ButtonLine.h"

#include "common/HexText.h"

#include <QStringTokenizer>

#include <algorithm>
#include <span>

namespace {
const QChar Bar = QLatin1Char('|');
const QChar Colon = QLatin1Char(':');
} // namespace

std::optional<int> leadingHexByte(const QString& line) {
    // Only the first two characters are read; hexPairValue's negative result for a pair that is
    // not hex becomes no value.
    const int value = hexPairValue(QStringView(line).left(2));
    return value < 0 ? std::nullopt : std::optional<int>(value);
}

std::optional<int> ButtonLine::iconIndex() const {
    return leadingHexByte(fields.value(0));
}

bool isShsvSegment(QStringView segment) {
    return segment.contains(ButtonLine::ShsvMark);
}

bool isPageSegment(QStringView segment) {
    return segment.contains(ButtonLine::PageSuffix);
}

void cutButtonLine(QStringView line, ButtonLineCut& cut) {
    const qsizetype firstBar = line.indexOf(Bar);
    cut.displayPart = firstBar < 0 ? line : line.left(firstBar);
    // The list is cleared rather than replaced, so a caller that passes the same cut for many
    // lines keeps one list.
    cut.segments.clear();
    if (firstBar < 0)
        return;
    // Empty parts are kept, so "x|A||B" yields the segments "A", "" and "B" in order.
    for (const QStringView segment : line.mid(firstBar + 1).tokenize(Bar))
        cut.segments.append(segment);
}

ButtonLineCut cutButtonLine(QStringView line) {
    ButtonLineCut cut;
    cutButtonLine(line, cut);
    return cut;
}

ButtonLine parseButtonLine(const QString& line) {
    ButtonLine b;
    const qsizetype colon = line.indexOf(Colon);
    if (colon >= 0) {
        b.fields = line.left(colon).split(QLatin1Char(','));
        // A line with a colon but another number of fields is still parsed for title and segments;
        // it is only not marked as a button.
        b.isButton = b.fields.size() == ButtonLine::FieldCount;
        const qsizetype titleEnd = line.indexOf(Bar, colon + 1);
        // Example: "a,b,c,d,e,f,g,h,i:Hall|0A-SHSV on" gives the title "Hall"; with no bar after
        // the colon the title runs to the end.
        b.title = titleEnd < 0 ? line.mid(colon + 1) : line.mid(colon + 1, titleEnd - colon - 1);
    }
    // The display part and the segments start at the line's first "|", as
    // the export cuts them.
    const ButtonLineCut cut = cutButtonLine(line);
    // Without a bar the view covers the whole line, so the line itself is taken instead of a new
    // string built from the view.
    b.displayPart = cut.displayPart.size() == line.size() ? line : cut.displayPart.toString();
    for (const QStringView segment : cut.segments)
        b.segments.append(segment.toString());
    for (const QString& segment : std::as_const(b.segments)) {
        // An SHSV segment stays a listen rule even when it also contains "-PAGE"; this is the same
        // test order the export uses.
        if (!isShsvSegment(segment) && isPageSegment(segment)) {
            // The last five characters are dropped: "P2-PAGE" gives the page command "P2".
            b.pageCommands.append(segment.chopped(std::min(segment.size(), ButtonLine::PageSuffix.size())));
            continue;
        }
        ListenRule rule;
        rule.text = segment;
        const qsizetype dash = segment.indexOf(QLatin1Char('-'));
        // Example: "0A12-SHSV on" gives pattern "0A12", action "SHSV" and arguments "on"; a
        // segment without a dash is all pattern with empty action and arguments.
        rule.pattern = dash < 0 ? segment : segment.left(dash);
        if (dash >= 0) {
            rule.action = segment.mid(dash + 1, 4);
            rule.arguments = segment.mid(dash + 6);
        }
        b.listenRules.push_back(std::move(rule));
    }
    return b;
}

QString buttonTextProblem(const QString& name, const QString& text, bool inFields) {
    static const QChar Separators[] = {QLatin1Char(','), Colon, Bar};
    // In the fields, comma, colon and bar all split the line; elsewhere only the bar, the last
    // entry, does.
    const std::span<const QChar> breaking = inFields ? std::span(Separators) : std::span(Separators).last(1);
    for (const QChar c : breaking) {
        if (text.contains(c))
            return QStringLiteral(
                       "The text of \"%1\" must not contain \"%2\": it would break the button line.")
                .arg(name, c);
    }
    return {};
}
