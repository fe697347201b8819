/*
 * Restores and stores the main window's geometry and maximized state through AppSettings. The
 * saved rectangle is applied before the window is shown maximized, so a later restore goes back to
 * it.
 */
#include "app/shell/WindowPlacement.h"

#include "editor/settings/AppSettings.h"

#include <QWidget>

void showWithPlacement(QWidget& window, const AppSettings& settings) {
    if (settings.WindowRect)
        window.setGeometry(*settings.WindowRect);
    if (settings.MaximizedWindow)
        window.showMaximized();
    else
        window.show();
}

void storePlacement(const QWidget& window, AppSettings& settings) {
    settings.MaximizedWindow = window.isMaximized();
    const QRect normal = window.normalGeometry();
    // normalGeometry can be invalid, and then the current geometry is saved instead.
    settings.WindowRect = normal.isValid() ? normal : window.geometry();
}
