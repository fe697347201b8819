#pragma once

// How the program reaches the bus monitor: its row of the Tools menu's tool
// table, and the command panel's execute button, which opens the monitor's
// send command dialog with the prepared command. The main window calls in
// here; nothing here knows the main window.
#include <QString>

#include <memory>

class QWidget;
class ToolWindow;
class Workspace;

namespace MonitorTool {

inline const QString MenuItem = QStringLiteral("tvnMonitorMnI");

std::unique_ptr<ToolWindow> make(Workspace& workspace, QWidget* parent);
// The send command dialog of `monitor` (the tool window of MenuItem), modal;
// the main window makes the monitor (hidden) when it is not yet.
void openSendCommand(ToolWindow& monitor);

} // namespace MonitorTool
