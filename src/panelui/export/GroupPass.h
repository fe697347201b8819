#pragma once

#include "panelui/export/UidExport.h"
#include "panelui/export/UidLists.h"

class ScriptView;

// The button groups of the script, from line 2 on: every block whose tile
// code is on the groups line gives its start word, one display part per
// button (with the get-state command joined to its menu commands when the
// options ask for it), its "PAGE" lines in the panel format, and its end
// word; its listen rules go to the listen list and each page's refresh
// commands to the execute list.
void groupPass(const ScriptView& script, const UidExportOptions& options, UidLists& lists);
