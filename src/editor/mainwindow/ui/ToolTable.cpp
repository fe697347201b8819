#include "editor/mainwindow/ui/ToolTable.h"

#include "workspace/ui/ToolWindow.h"

const std::vector<ToolEntry>& toolTable() {
    // Rows in the order of the Tools menu. The monitor, the quick calculator,
    // the user-interface maker, the relays tool and the UID editor add theirs
    // as they are built.
    static const std::vector<ToolEntry> table{};
    return table;
}
