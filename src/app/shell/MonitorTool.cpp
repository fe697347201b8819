#include "app/shell/MonitorTool.h"

#include "link/monitor/ui/MonitorFrm.h"

namespace MonitorTool {

std::unique_ptr<ToolWindow> make(Workspace& workspace, QWidget* parent) {
    return std::make_unique<TMonitorFrm>(workspace, parent);
}

} // namespace MonitorTool
