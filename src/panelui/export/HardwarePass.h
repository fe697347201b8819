#pragma once

#include "panelui/export/UidFormat.h"
#include "panelui/export/UidLists.h"

class Project;
class ScriptView;

// The hardware modules whose tile code is on the groups line, in this order:
// amplifier and music player (Msc), WiFi module (WF1), the remote controls
// and the Remote1 block (RC1), scenario editor (Scn), GSM module (Phn). Each
// is read from the first line with its prefix when that is line 2 or later.
void hardwarePass(const ScriptView& script, const Project& project, UidFormat format, UidLists& lists);
