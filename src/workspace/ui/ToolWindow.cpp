#include "workspace/ui/ToolWindow.h"

#include "editor/mainwindow/ui/CentreOnScreen.h"

#include <QEvent>
#include <QVariant>

namespace {
const char* const LongTextProperty = "toolHint";
}

ToolWindow::ToolWindow(Workspace& workspace, QWidget* parent)
    : QDialog(parent)
    , workspace_(workspace) {
    if (!parent) {
        // A window of its own, not a dialog over the main window: the
        // window manager gives it a taskbar entry and lets it be minimized.
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    }
}

void ToolWindow::hintOnHover(QWidget* control, const QString& longText) {
    control->setProperty(LongTextProperty, longText);
    control->installEventFilter(this);
}

void ToolWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!Placed) {
        Placed = true;
        centreOnScreen(*this);
    }
}

bool ToolWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter)
        emit hint(watched->property(LongTextProperty).toString());
    else if (event->type() == QEvent::Leave)
        emit hint(QString());
    return QDialog::eventFilter(watched, event);
}
