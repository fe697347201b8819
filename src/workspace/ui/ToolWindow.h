#pragma once

#include <QDialog>

class Workspace;

// The base of every tool window. A tool gets the workspace (the project and
// the shared services) by reference and owns no service of its own; it sends
// the long texts of its controls to the main window's status line (hint), and
// it is centred on the screen when it is first shown.
//
// A tool made without a parent is modeless: a top-level window with a taskbar
// entry of its own; closing it hides it, and show() brings it back as it was.
// exec() runs a tool modally (the send command dialog is used both ways).
class ToolWindow : public QDialog {
    Q_OBJECT
public:
    explicit ToolWindow(Workspace& workspace, QWidget* parent = nullptr);

    Workspace& workspace() { return workspace_; }

    // While the mouse is over `control`, its long text is the hint; leaving
    // it empties the hint.
    void hintOnHover(QWidget* control, const QString& longText);

signals:
    void hint(const QString& longText);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Workspace& workspace_;
    bool Placed = false;
};
