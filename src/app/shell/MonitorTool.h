#pragma once

// How the program reaches the bus monitor: its row of the Tools menu's tool
// table.
#include "app/shell/ToolTable.h"

namespace MonitorTool {

inline const QString MenuItem = QStringLiteral("tvnMonitorMnI");

ToolEntry entry();

} // namespace MonitorTool
