#include "editor/mainwindow/ui/ToolTable.h"

#include "editor/calculator/ui/QCalcFrm.h"
#include "editor/mainwindow/ui/MainFrm.h"
#include "link/relays/ui/RelayMFrm.h"
#include "panelui/ui/FCUIFrm.h"
#include "workspace/ui/ToolWindow.h"

const std::vector<ToolEntry>& toolTable() {
    // Rows in the order of the Tools menu. The monitor and the UID editor add
    // theirs as they are built.
    static const std::vector<ToolEntry> table{
        {QStringLiteral("QuickCalculatorMnI"),
         [](Workspace& workspace, TMainFrm& main) {
             return std::make_unique<TQCalcFrm>(workspace, &main);
         }},
        {QStringLiteral("FullControlUserInterfaceMakerMnI"),
         [](Workspace& workspace, TMainFrm&) {
             return std::make_unique<TFCUIFrm>(workspace);
         }},
        {QStringLiteral("RelaysMaintenanceToolMnI"),
         [](Workspace& workspace, TMainFrm&) {
             return std::make_unique<TRelayMFrm>(workspace);
         }},
    };
    return table;
}
