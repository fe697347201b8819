#include "workspace/ui/ToolWindow.h"

#include "widgets/CentreOnScreen.h"

#include <QEvent>
#include <QHideEvent>
#include <QMessageBox>
#include <QStatusTipEvent>

ToolWindow::ToolWindow(Workspace& workspace, QWidget* parent)
    : QDialog(parent)
    , Space(workspace) {
    // A window of its own, not a dialog over its owner: the window manager
    // gives it a taskbar entry and lets it be minimized.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    connect(this, &ToolWindow::hint, this, [this](const QString& text) { Hinting = !text.isEmpty(); });
}

void ToolWindow::hintOnHover(QWidget* control, const QString& longText) {
    const bool changed = control->statusTip() != longText;
    control->setStatusTip(longText);
    // A hint that changes under the mouse shows at once.
    if (changed && control->underMouse())
        emit hint(longText);
}

void ToolWindow::noteOn(QWidget* control, const QString& note) {
    const bool changed = control->statusTip() != note;
    control->setStatusTip(note);
    if (!Noted.contains(control)) {
        Noted.append(control);
        control->installEventFilter(this);
    }
    if (changed)
        emit hint(note);
}

bool ToolWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && Noted.contains(watched)) {
        const QString note = static_cast<QWidget*>(watched)->statusTip();
        if (!note.isEmpty())
            emit hint(note);
    }
    return QDialog::eventFilter(watched, event);
}

void ToolWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog (the programming dialog) stays where Qt puts it, over its owner.
    if (!Placed) {
        Placed = true;
        if (windowType() == Qt::Window)
            centreOnScreen(*this);
    }
}

void ToolWindow::hideEvent(QHideEvent* event) {
    // What the tool put on the status line no longer applies once it is
    // closed (a minimized tool keeps it).
    if (!event->spontaneous() && Hinting)
        emit hint(QString());
    QDialog::hideEvent(event);
}

bool ToolWindow::event(QEvent* event) {
    // A control under the mouse sends its status tip up to its window (an
    // empty one when the mouse leaves it).
    if (event->type() == QEvent::StatusTip) {
        emit hint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void ToolWindow::showError(const QString& message) {
    if (ShowError)
        ShowError(message);
    else
        QMessageBox::critical(this, ErrorTitle, message);
}
