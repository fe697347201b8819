#pragma once

#include "panelui/script/RawScript.h"

#include <QString>

// The raw-script editor's four commands, where they apply, and the preview of
// the caret's line.
struct RawButtonStates {
    bool moveUp = false;
    bool moveDown = false;
    bool deleteLine = false;
    bool insertPage = false;
    int iconIndex = -1; // the icon the preview shows, -1 for none
    QString title;      // the preview's title
};

// The caret's line and its neighbours: all that the button states depend
// on, so an editor can take them from its own lines without the whole script.
struct CaretLines {
    int index = 0; // the caret's line
    int count = 0; // lines of the script
    QString above; // line index - 1, empty when there is none
    QString line;  // empty past the end
    QString below; // line index + 1, empty when there is none
    static CaretLines of(const RawScript& script, int caretLine);
};

namespace RawEditor {

inline constexpr int IconCount = 105;

// The states for the caret on line `caretLine` (a line past the end reads
// as empty). The about and groups lines and hardware lines (">") are
// headers, block words are markers; neither can be moved, deleted or get a
// page before it, and nothing moves above the groups line.
RawButtonStates UpdateRawButtons(const CaretLines& caret);
inline RawButtonStates UpdateRawButtons(const RawScript& script, int caretLine) {
    return UpdateRawButtons(CaretLines::of(script, caretLine));
}

// Each command works on the caret line and returns the caret line after it,
// or -1 when it does not apply there (nothing changed).
int moveUp(RawScript& script, int caretLine);
int moveDown(RawScript& script, int caretLine);
int deleteLine(RawScript& script, int caretLine);
int insertPage(RawScript& script, int caretLine);

} // namespace RawEditor
