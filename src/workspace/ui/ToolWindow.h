#pragma once

#include <QDialog>

class Workspace;

// The base of every tool window. A tool gets the workspace (the project and
// the shared services) by reference and owns no service of its own; it sends
// the long texts of its controls to the main window's status line (hint), and
// it is centred on the screen when it is first shown.
//
// A tool is a top-level window of its own with a taskbar entry; closing it
// hides it, and show() brings it back as it was. Its parent is its owner (the
// main window, or the bus monitor for its send dialog): the tool stays above
// its owner, goes with it, and does not keep the program running once the
// main window has closed. exec() runs a tool modally (the send command dialog
// is used both ways). Hiding a tool takes its hint off the status line.
class ToolWindow : public QDialog {
    Q_OBJECT
public:
    explicit ToolWindow(Workspace& workspace, QWidget* owner = nullptr);

    Workspace& workspace() { return workspace_; }

    // While the mouse is over `control`, its long text is the hint; leaving
    // it empties the hint. Called again, it changes the text.
    void hintOnHover(QWidget* control, const QString& longText);

signals:
    void hint(const QString& longText);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Workspace& workspace_;
    bool Placed = false;
    bool Hinting = false; // the last hint this tool gave was not empty
};
