#pragma once

#include "panelui/script/RawScript.h"

#include <QStringList>

class ScriptView;

// The names of the remote-control events: the lines of the raw script's
// Remote1 block, the two remotes' events separated by a "PAGE" line.
namespace RemoteEvents {

inline constexpr int SecondRemoteFrom = 25; // more events need the second remote
inline constexpr int MostEvents = 51;       // more than this many lines are too many

// Where the block is: the "Remote1" line and the line that ends it. The end
// is "EndRemote1", or, when that is missing, the next block word or the end
// of the script (end == count()); both ignore letter case. `start` is -1
// when there is no block at or after line `from`.
struct Block {
    int start = -1;
    int end = -1;
    bool closed = false; // an "EndRemote1" line ends it
};
Block findBlock(const RawScript& script, int from = 0);
Block findBlock(const ScriptView& script, int from = 0);

// The event lines of the block, as the memo shows them.
QStringList read(const RawScript& script);

// The warnings for the memo's lines when it is left, in their order.
struct WarningInput {
    bool firstRemoteChosen = false;
    bool secondRemoteChosen = false;
    bool leavingForPageButton = false; // the focus went to "Insert Page"
};
QStringList warnings(const QStringList& memoLines, const WarningInput& input);

// Rewrites the block with the memo's lines that are not blank (each kept as
// typed); a memo without such lines removes the block. A missing block is
// appended at the end; a block without "EndRemote1" is closed where it ends,
// so no line after it is lost. True when the script changed.
bool rewrite(RawScript& script, const QStringList& memoLines);

} // namespace RemoteEvents
