/*
 * Builds a list of line views, either by splitting text or from a RawScript's lines, and looks up
 * the first line with a given prefix.
 */
#include "panelui/script/ScriptView.h"

// Each view points into the script's own strings, so the script must outlive this object and stay
// unchanged.
ScriptView::ScriptView(const RawScript& script) {
    Lines.reserve(script.count());
    for (const QString& line : script.lines())
        Lines.append(line);
}

int ScriptView::FindRawLine(QLatin1String prefix) const {
    for (int i = 0; i < count(); ++i) {
        if (Lines[i].startsWith(prefix))
            return i;
    }
    return -1;
}
