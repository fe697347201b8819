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

} // namespace MonitorTool
