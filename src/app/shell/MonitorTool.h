#pragma once

// How the program reaches the bus monitor: its row of the Tools menu's tool
// table. The main window calls in here; nothing here knows the main window.
#include <QString>

#include <memory>

class QWidget;
class ToolWindow;
class Workspace;

namespace MonitorTool {

inline const QString MenuItem = QStringLiteral("tvnMonitorMnI");

std::unique_ptr<ToolWindow> make(Workspace& workspace, QWidget* parent);

} // namespace MonitorTool
