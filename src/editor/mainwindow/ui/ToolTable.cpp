#include "editor/mainwindow/ui/ToolTable.h"

#include "link/monitor/ui/MonitorTool.h"
#include "workspace/ui/ToolWindow.h"

const std::vector<ToolEntry>& toolTable() {
    // Rows in the order of the Tools menu. The quick calculator, the
    // user-interface maker, the relays tool and the UID editor add theirs as
    // they are built.
    static const std::vector<ToolEntry> table{MonitorTool::entry()};
    return table;
}
