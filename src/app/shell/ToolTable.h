#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TMainFrm;
class ToolWindow;
class Workspace;

// One tool window of the Tools menu: the object name of its menu item, how it
// opens, and how it is made (once, on first use, owned by the main window
// that asks for it). A tool that is built adds its row to toolTable(); the
// main window enables the menu items that have a row and leaves the others
// disabled.
struct ToolEntry {
    enum class Opening { Modeless, Modal };
    QString menuItem;
    std::function<std::unique_ptr<ToolWindow>(Workspace&, TMainFrm&)> make;
    Opening opening = Opening::Modeless;
};

const std::vector<ToolEntry>& toolTable();
