/*
 * Writes the about line and the groups line of a raw script through one helper, which pads the
 * script out to the target line and reports whether the script's text changed.
 */
#include "panelui/script/BasicInformation.h"

using namespace ScriptLayout;

namespace BasicInformation {

namespace {
bool setHeaderLine(RawScript& script, int index, const QString& line) {
    const int before = script.count();
    script.padTo(index + 1);
    if (script.line(index) == line)
        return script.count() != before;
    script.replace(index, line);
    return true;
}
} // namespace

bool setAbout(RawScript& script, const QString& contact, const QString& company) {
    return setHeaderLine(script, AboutLine, aboutLine(contact, company));
}

bool setTiles(RawScript& script, const TileChoices& tiles) {
    return setHeaderLine(script, GroupsLine, groupsLine(tiles));
}

} // namespace BasicInformation
