#include "panelui/export/GroupPass.h"

#include "panelui/export/AddGetToItem.h"
#include "panelui/export/ExportGroups.h"
#include "panelui/export/PageCommands.h"
#include "panelui/script/ButtonLine.h"
#include "panelui/script/ScriptView.h"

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
std::optional<int> endedGroup(QStringView line) {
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
bool beginsBlock(QStringView line) {
    return startedGroup(line) || isWord(line, RemoteStart) || isWord(line, RemoteEnd);
}

class GroupWalk {
public:
    GroupWalk(const ScriptView& script, const UidExportOptions& options, UidLists& lists)
        : Groups(script.line(GroupsLine))
        , Panel(options.format == UidFormat::Lumeno44)
        , AddGetOn(options.addGet)
        , AddGetGroups(options.addGetGroups)
        , Lists(lists) {}

    void line(int index, QStringView l) {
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
    void open(QStringView l) {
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
        Place.resize(0);
        Place += QLatin1String(ExportGroups[Current].refreshWord);
        Place += QLatin1Char('P');
        appendNumber(Place, Page);
        Place += QLatin1Char(':');
        Lists.execute += Place;
        Lists.execute.append(MergePageCommands(Pending));
        Pending.clear();
    }

    void button(int index, QStringView l) {
        ++Button;
        Lists.macros.scan(index, l);
        cutButtonLine(l, Cut);
        const ButtonLineCut& b = Cut;
        if (AddGet)
            appendWithGet(Lists.output, b.displayPart);
        else
            Lists.output += b.displayPart;
        Lists.output.endLine();
        const ExportGroup& names = ExportGroups[Current];
        QLatin1String name(names.buttonName);
        for (const QStringView segment : b.segments) {
            if (isShsvSegment(segment)) {
                Lists.listen += UidLists::OwnVariables;
                Lists.listen.append(segment);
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
                appendListenRule(Lists.listen, segment, Place, UidLists::AnySender);
                if (*names.secondName)
                    name = QLatin1String(names.secondName);
            }
        }
    }

    const QStringView Groups;
    const bool Panel;
    const bool AddGetOn;
    const quint32 AddGetGroups;
    UidLists& Lists;
    int Open = -1;   // the group whose block is open
    int Current = 0; // the group opened last: its names and refresh word
    int Button = -1; // the button index in the page (panel) or the block (phone)
    int Page = 0;
    bool AddGet = false;
    QString Pending;   // the page commands not yet flushed
    QString Place;     // reused for every listen rule's place and refresh entry's name
    ButtonLineCut Cut; // reused for every button line
};

} // namespace

void groupPass(const ScriptView& script, const UidExportOptions& options, UidLists& lists) {
    GroupWalk walk(script, options, lists);
    for (int i = FirstBodyLine; i < script.count(); ++i)
        walk.line(i, script.lines()[i]);
    walk.finish();
}
