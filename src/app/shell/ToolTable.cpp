/*
 * Lists the tools of the Tools menu, each with a factory that makes its window with the main
 * window as parent and returns it as a unique_ptr. No row sets opening, so every entry keeps the
 * Modeless default.
 */
#include "app/shell/ToolTable.h"

#include "app/shell/MainFrm.h"
#include "app/shell/MonitorTool.h"
#include "editor/calculator/ui/QCalcFrm.h"
#include "link/relays/ui/RelayMFrm.h"
#include "panelui/export/ui/AndroidUIDFrm.h"
#include "panelui/ui/FCUIFrm.h"
#include "workspace/ui/ToolWindow.h"

// Being a function-local static, the table is built once on the first call; each later call
// returns the same vector.
const std::vector<ToolEntry>& toolTable() {
    // Rows in the order of the Tools menu: every tool of the menu but the
    // code generator, which the main window opens itself.
    static const std::vector<ToolEntry> table{
        {MonitorTool::MenuItem,
         [](Workspace& workspace, TMainFrm& main) {
             return MonitorTool::make(workspace, &main);
         }},
        {QStringLiteral("QuickCalculatorMnI"),
         [](Workspace& workspace, TMainFrm& main) {
             return std::make_unique<TQCalcFrm>(workspace, &main);
         }},
        {QStringLiteral("FullControlUserInterfaceMakerMnI"),
         [](Workspace& workspace, TMainFrm& main) {
             return std::make_unique<TFCUIFrm>(workspace, &main);
         }},
        {QStringLiteral("RelaysMaintenanceToolMnI"),
         [](Workspace& workspace, TMainFrm& main) {
             return std::make_unique<TRelayMFrm>(workspace, &main);
         }},
        {QStringLiteral("UIDEditorforAndroidToolMnI"),
         [](Workspace& workspace, TMainFrm& main) {
             return std::make_unique<TAndroidUIDFrm>(workspace, &main);
         }},
    };
    return table;
}
