#include "app/shell/MonitorTool.h"

#include "app/shell/MainFrm.h"
#include "link/monitor/ui/MonitorFrm.h"

namespace MonitorTool {

ToolEntry entry() {
    return {
        MenuItem,
        [](Workspace& workspace, TMainFrm& main) { return std::make_unique<TMonitorFrm>(workspace, &main); },
        ToolEntry::Opening::Modeless};
}

void openSendCommand(TMainFrm& main) {
    if (auto* monitor = qobject_cast<TMonitorFrm*>(main.toolWindow(MenuItem)))
        monitor->openSendCommand();
}

} // namespace MonitorTool
