/*
 * Works out which raw-editor commands apply at the caret from the caret line and its two
 * neighbours, and runs those commands on a RawScript. Each command first recomputes the states
 * from the script and returns -1 without changing anything when its own state is off. This keeps
 * the buttons and the commands in agreement.
 */
#include "panelui/script/RawEditor.h"

#include "panelui/script/ButtonLine.h"
#include "panelui/script/ScriptLayout.h"

using namespace ScriptLayout;

CaretLines CaretLines::of(const RawScript& script, int caretLine) {
    return {caretLine, script.count(), script.line(caretLine - 1), script.line(caretLine),
            script.line(caretLine + 1)};
}

namespace RawEditor {

RawButtonStates UpdateRawButtons(const CaretLines& caret) {
    const QString& line = caret.line;
    // Header: the about or groups line, or any line starting with ">".
    const bool header = caret.index < FirstBodyLine || line.startsWith(QLatin1Char('>'));
    const bool marker = !header && isEditorMarker(line);
    bool aboveStart = false;
    bool belowEnd = false;
    if (!header && !marker) {
        // The groups line is a header too: a line right below it stays put.
        aboveStart = caret.index - 1 < FirstBodyLine || inStartMarkers(caret.above);
        // The last line, or a line right above an end marker, cannot move down.
        belowEnd = caret.index >= caret.count - 1 || inEndMarkers(caret.below);
    }
    RawButtonStates s;
    // Empty lines, headers and markers get no commands and no preview.
    s.deleteLine = !header && !marker && !line.isEmpty();
    s.insertPage = s.deleteLine;
    s.moveUp = s.deleteLine && !aboveStart;
    s.moveDown = s.deleteLine && !belowEnd;
    if (s.deleteLine) {
        const std::optional<int> icon = leadingHexByte(line);
        // Only indices below IconCount are previewed; for example a line starting "FF" reads 255
        // and shows no icon.
        if (icon && *icon < IconCount)
            s.iconIndex = *icon;
        s.title = parseButtonLine(line).title;
    }
    return s;
}

int moveUp(RawScript& script, int caretLine) {
    if (!UpdateRawButtons(script, caretLine).moveUp || !script.exchange(caretLine - 1, caretLine))
        return -1;
    return caretLine - 1;
}

int moveDown(RawScript& script, int caretLine) {
    if (!UpdateRawButtons(script, caretLine).moveDown || !script.exchange(caretLine, caretLine + 1))
        return -1;
    return caretLine + 1;
}

int deleteLine(RawScript& script, int caretLine) {
    if (!UpdateRawButtons(script, caretLine).deleteLine)
        return -1;
    script.remove(caretLine);
    return caretLine;
}

int insertPage(RawScript& script, int caretLine) {
    if (!UpdateRawButtons(script, caretLine).insertPage)
        return -1;
    // The page word takes the caret's place and pushes the caret line down one, so the returned
    // caret follows that line.
    script.insert(caretLine, PageWord);
    return caretLine + 1;
}

} // namespace RawEditor
