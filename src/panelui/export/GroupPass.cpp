#include "panelui/export/GroupPass.h"

#include "panelui/export/AddGetToItem.h"
#include "panelui/export/ExportGroups.h"
#include "panelui/export/PageCommands.h"
#include "panelui/script/ButtonLine.h"
#include "panelui/script/RawScript.h"

#include <algorithm>
#include <charconv>
#include <iterator>

using namespace ScriptLayout;

namespace {

// Appends a number's decimal digits, as QString::number would write them,
// without a string of its own.
void appendNumber(QString& text, int number) {
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    text += QLatin1String(digits, end - digits);
}

// Fewer characters than this carry nothing inside a block.
constexpr qsizetype ShortestLine = 4;

QString startWordOf(int group) {
    return QLatin1String(ButtonGroups[group].startWord);
}

// The group whose end word the line is, ignoring case.
std::optional<int> endedGroup(const QString& line) {
    for (int g = 0; g < int(ButtonGroups.size()); ++g) {
        if (isWord(line, endWord(startWordOf(g))))
            return g;
    }
    return std::nullopt;
}

// No block word is longer than this, so the word tests pass over button
// lines (nearly every line of a big script) at the cost of a length test.
qsizetype longestBlockWord() {
    static const qsizetype longest = [] {
        qsizetype n = RemoteEnd.size();
        for (const ButtonGroup& group : ButtonGroups)
            n = std::max(n, endWord(QLatin1String(group.startWord)).size());
        return n;
    }();
    return longest;
}

// A block that lacks its end word stops where the next block begins.
bool beginsBlock(const QString& line) {
    return startedGroup(line) || isWord(line, RemoteStart) || isWord(line, RemoteEnd);
}

class GroupWalk {
public:
    GroupWalk(const RawScript& script, const UidExportOptions& options, UidLists& lists)
        : Groups(script.line(GroupsLine))
        , Panel(options.format == UidFormat::Lumeno44)
        , AddGetOn(options.addGet)
        , AddGetGroups(options.addGetGroups)
        , Lists(lists) {}

    void line(int index, const QString& l) {
        const bool word = l.size() <= longestBlockWord();
        if (Open >= 0 && word) {
            if (const std::optional<int> ended = endedGroup(l)) {
                // Block words are written as the panel reads them, whatever
                // case the script has.
                Lists.output.append(endWord(startWordOf(*ended)));
                leave();
            } else if (beginsBlock(l)) {
                close();
            }
        }
        if (Open < 0) {
            flushPage();
            Button = -1;
            Page = 0;
        } else if (l.size() < ShortestLine) {
            return;
        } else if (isWord(l, PageWord)) {
            if (Panel) {
                Button = -1;
                flushPage();
                ++Page;
                Lists.output.append(PageWord);
            }
        } else {
            button(index, l);
        }
        if (word)
            open(l);
    }

    // A block still open at the end of the script gets its end word and its
    // last page's refresh entry.
    void finish() { close(); }

private:
    void open(const QString& l) {
        const std::optional<int> group = startedGroup(l);
        if (!group || !Groups.contains(QLatin1String(ButtonGroups[*group].tileCode)))
            return;
        Lists.output.append(startWordOf(*group));
        Open = *group;
        Current = *group;
        AddGet = AddGetOn && (AddGetGroups >> *group & 1u);
    }

    void leave() {
        Open = -1;
        AddGet = false;
    }

    void close() {
        if (Open < 0)
            return;
        Lists.output.append(endWord(startWordOf(Open)));
        leave();
        flushPage();
    }

    void flushPage() {
        if (Pending.isEmpty())
            return;
        Lists.execute.append(QLatin1String(ExportGroups[Current].refreshWord) + QLatin1Char('P') +
                             QString::number(Page) + QLatin1Char(':') + MergePageCommands(Pending));
        Pending.clear();
    }

    void button(int index, const QString& l) {
        ++Button;
        Lists.macros.scan(index, l);
        const ButtonLineCut b = cutButtonLine(l);
        Lists.output.append(AddGet ? AddGetToItem(b.displayPart) : b.displayPart.toString());
        const ExportGroup& names = ExportGroups[Current];
        QLatin1String name(names.buttonName);
        for (const QStringView segment : b.segments) {
            if (isShsvSegment(segment)) {
                QString rule;
                rule.reserve(UidLists::OwnVariables.size() + segment.size());
                rule += UidLists::OwnVariables;
                rule += segment;
                Lists.listen.append(rule);
            } else if (isPageSegment(segment)) {
                if (!Pending.isEmpty())
                    Pending += QLatin1Char('-');
                Pending += segment.chopped(std::min(segment.size(), ButtonLine::PageSuffix.size()));
            } else {
                // One buffer for the place of every rule: page, name and button.
                Place.resize(0);
                appendNumber(Place, Page);
                Place += QLatin1Char(',');
                Place += name;
                appendNumber(Place, Button);
                Place += QLatin1Char(',');
                Lists.listen.append(insertAfterAction(segment, Place, UidLists::AnySender));
                if (*names.secondName)
                    name = QLatin1String(names.secondName);
            }
        }
    }

    const QString Groups;
    const bool Panel;
    const bool AddGetOn;
    const quint32 AddGetGroups;
    UidLists& Lists;
    int Open = -1;   // the group whose block is open
    int Current = 0; // the group opened last: its names and refresh word
    int Button = -1; // the button index in the page (panel) or the block (phone)
    int Page = 0;
    bool AddGet = false;
    QString Pending; // the page commands not yet flushed
    QString Place;   // reused for every listen rule's place
};

} // namespace

void groupPass(const RawScript& script, const UidExportOptions& options, UidLists& lists) {
    GroupWalk walk(script, options, lists);
    for (int i = FirstBodyLine; i < script.count(); ++i)
        walk.line(i, script.lines()[i]);
    walk.finish();
}
