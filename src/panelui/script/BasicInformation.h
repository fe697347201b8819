#pragma once

#include "panelui/script/RawScript.h"
#include "panelui/script/ScriptLayout.h"

// The "Basic Information" tab's view of the raw script: the about line (the
// contact text and the company name) and the groups line (28 tiles).
namespace BasicInformation {

// Line 0 := contact "#" company, appending an empty line first when the
// script has none.
bool setAbout(RawScript& script, const QString& contact, const QString& company);
// Line 1 := the tiles' codes, appending empty lines until there are two.
// Both are true when the script's text changed.
bool setTiles(RawScript& script, const ScriptLayout::TileChoices& tiles);

} // namespace BasicInformation
