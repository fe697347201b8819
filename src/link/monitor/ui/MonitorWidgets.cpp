/*
 * Shows the message through the replacing function when one is set, otherwise in an error box.
 */
#include "link/monitor/ui/MonitorWidgets.h"

#include "widgets/MessageBoxPrompts.h"

namespace MonitorWidgets {

void ErrorBox::show(QWidget* window, const QString& message) const {
    if (Replaced)
        Replaced(message);
    else
        MessageBoxPrompts(window).error(message);
}

} // namespace MonitorWidgets
