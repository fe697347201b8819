#include "panelui/hardware/RemoteEvents.h"

#include "panelui/script/ScriptLayout.h"
#include "panelui/script/ScriptView.h"

#include <algorithm>

using namespace ScriptLayout;

namespace RemoteEvents {

namespace {

// Blank after trimming spaces and control characters.
bool isBlank(const QString& line) {
    // A character counts as blank at code 0x20 or below, so "\t  " is blank and " a" is not.
    for (const QChar c : line) {
        if (c.unicode() > 0x20)
            return false;
    }
    return true;
}

} // namespace

namespace {

// The same search over a script's strings or over views into its text.
template <typename Line> Block findBlockIn(const QList<Line>& lines, int from) {
    Block block;
    const int count = int(lines.size());
    // The loop ends as soon as a start is found, and a negative `from` is clamped to 0.
    for (int i = std::max(0, from); i < count && block.start < 0; ++i) {
        if (isWord(lines[i], RemoteStart))
            block.start = i;
    }
    if (block.start < 0)
        return block;
    // A later "EndRemote1" wins over an earlier block word. In "Remote1, a, Group, b, EndRemote1",
    // end is 4 and the block is closed.
    for (int i = block.start + 1; i < count; ++i) {
        const QStringView line = lines[i];
        if (isWord(line, RemoteEnd)) {
            block.end = i;
            block.closed = true;
            return block;
        }
        // The first block word is kept as the fallback end, but the search goes on looking for
        // "EndRemote1".
        if (block.end < 0 && isBlockWord(line))
            block.end = i;
    }
    // With neither end found, the block runs to the script's end: 10 lines with start 7 give end
    // 10.
    if (block.end < 0)
        block.end = count;
    return block;
}

} // namespace

Block findBlock(const RawScript& script, int from) {
    return findBlockIn(script.lines(), from);
}

Block findBlock(const ScriptView& script, int from) {
    return findBlockIn(script.lines(), from);
}

QStringList read(const RawScript& script) {
    const Block block = findBlock(script);
    if (block.start < 0)
        return {};
    return script.lines().mid(block.start + 1, block.end - block.start - 1);
}

// Every memo line counts toward n, blank lines and the "PAGE" line included.
QStringList warnings(const QStringList& memoLines, const WarningInput& input) {
    const qsizetype n = memoLines.size();
    QStringList out;
    if (n > 0 && !input.firstRemoteChosen)
        out << QStringLiteral(
            "You have some remote control events but the first remote control module is empty.");
    if (n > SecondRemoteFrom && !input.secondRemoteChosen)
        out << QStringLiteral("You have more than 25 remote control events.");
    if (n > MostEvents)
        out << QStringLiteral("You have more than 50 remote control events.");
    // The "PAGE" warning is only given when the second remote is chosen and the focus did not go
    // to "Insert Page".
    bool hasPage = false;
    for (const QString& line : memoLines)
        hasPage = hasPage || isWord(line, PageWord);
    if (!hasPage && input.secondRemoteChosen && !input.leavingForPageButton)
        out << QStringLiteral("You must seperate two remote controls events with \"PAGE\".");
    return out;
}

bool rewrite(RawScript& script, const QStringList& memoLines) {
    // This copy is kept to compare text at the end.
    const RawScript before = script;
    Block block = findBlock(script);
    if (block.start < 0) {
        script.append(RemoteStart);
        script.append(RemoteEnd);
        // An appended block is start = count - 2 and end = count - 1.
        block = {script.count() - 2, script.count() - 1, true};
    } else {
        // Lines are removed from the bottom up, so the indices still to be removed stay valid.
        for (int i = block.end - 1; i > block.start; --i)
            script.remove(i);
        // After the removal, the old end line (a block word or the script's end) sits at start +
        // 1, and "EndRemote1" goes in before it. A closed block already has "EndRemote1" there.
        if (!block.closed)
            script.insert(block.start + 1, RemoteEnd);
        block.end = block.start + 1;
    }
    int at = block.end;
    // Each insert pushes the end line down one, so `at` ends up as its new index.
    for (const QString& line : memoLines) {
        if (!isBlank(line))
            script.insert(at++, line);
    }
    // The end line is removed before the start line so that start's index still holds. A block
    // appended for an empty memo is removed again, giving the same text.
    if (at == block.end) {
        script.remove(block.end);
        script.remove(block.start);
    }
    // Rewriting the block with the same lines it had returns false.
    return script.text() != before.text();
}

} // namespace RemoteEvents
