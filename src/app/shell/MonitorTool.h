#pragma once

// How the program reaches the bus monitor: its row of the Tools menu's tool
// table, and the command panel's execute button, which opens the monitor's
// send command dialog with the prepared command.
#include "app/shell/ToolTable.h"

namespace MonitorTool {

inline const QString MenuItem = QStringLiteral("tvnMonitorMnI");

ToolEntry entry();
// The send command dialog, modal; the monitor is made (hidden) when it is
// not yet.
void openSendCommand(TMainFrm& main);

} // namespace MonitorTool
