#include "workspace/ui/ToolWindow.h"

#include "widgets/CentreOnScreen.h"
#include "workspace/ui/KeepAboveOwner.h"

#include <QEvent>
#include <QHideEvent>
#include <QMetaObject>
#include <QVariant>

namespace {
const char* const LongTextProperty = "toolHint";
}

ToolWindow::ToolWindow(Workspace& workspace, QWidget* owner)
    : QDialog(owner)
    , workspace_(workspace) {
    // A window of its own, not a dialog over its owner: the window manager
    // gives it a taskbar entry and lets it be minimized.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    connect(this, &ToolWindow::hint, this, [this](const QString& text) { Hinting = !text.isEmpty(); });
}

void ToolWindow::hintOnHover(QWidget* control, const QString& longText) {
    const bool changed = control->property(LongTextProperty).toString() != longText;
    control->setProperty(LongTextProperty, longText);
    control->installEventFilter(this);
    // A hint that changes under the mouse shows at once.
    if (changed && control->underMouse())
        emit hint(longText);
}

void ToolWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!Placed) {
        Placed = true;
        centreOnScreen(*this);
    }
    // Once the window is on screen: every showing makes it anew there.
    QMetaObject::invokeMethod(
        this, [this] { keepAboveOwner(*this); }, Qt::QueuedConnection);
}

void ToolWindow::hideEvent(QHideEvent* event) {
    // What the tool put on the status line no longer applies once it is
    // closed (a minimized tool keeps it).
    if (!event->spontaneous() && Hinting)
        emit hint(QString());
    QDialog::hideEvent(event);
}

bool ToolWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter)
        emit hint(watched->property(LongTextProperty).toString());
    else if (event->type() == QEvent::Leave)
        emit hint(QString());
    return QDialog::eventFilter(watched, event);
}
