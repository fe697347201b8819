#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class Workspace;

// The base of every tool window. A tool gets the workspace (the project and
// the shared services) by reference and owns no service of its own; it sends
// the long texts of its controls to the main window's status line (hint), and
// it is centred on the screen when it is first shown. A control's long text
// is its status tip: the window turns the status tips of its controls into
// hints. Errors are told through one presenter, a message box over the
// window unless replaced (tests).
//
// A tool is a top-level window of its own with a taskbar entry; closing it
// hides it, and show() brings it back as it was. The modeless tools are made
// without a parent: no window owns them, so none of them stays above another,
// and the main window that made them closes and deletes them itself. A window
// with a parent and the dialog frame (DialogFrame) is a dialog over its owner.
// exec() runs a window modally (the send command dialog is used both ways).
// Hiding a tool takes its hint off the status line.
class ToolWindow : public QDialog {
    Q_OBJECT
public:
    explicit ToolWindow(Workspace& workspace, QWidget* parent = nullptr);

    Workspace& workspace() { return Space; }

    // While the mouse is over `control`, its long text is the hint; leaving
    // it empties the hint. Called again, it changes the text.
    void hintOnHover(QWidget* control, const QString& longText);
    // A note about `control` (it is read-only, say) for the status line: it
    // is the hint now, while the mouse is over the control and whenever the
    // control takes the focus. An empty note takes it back.
    void noteOn(QWidget* control, const QString& note);

    using ErrorPresenter = std::function<void(const QString&)>;
    // How this window shows a message for the user (a message box unless replaced).
    void setErrorPresenter(ErrorPresenter presenter) { ShowError = std::move(presenter); }
    void showError(const QString& message);

signals:
    void hint(const QString& longText);

protected:
    // The frame of a dialog over its owner, a title and a close button: a
    // window that sets it runs as a dialog and stays where Qt puts it.
    static constexpr Qt::WindowFlags DialogFrame =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // The title of the window's error boxes ("Ovira" unless it says otherwise).
    void setErrorTitle(const QString& title) { ErrorTitle = title; }
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Workspace& Space;
    ErrorPresenter ShowError;
    QString ErrorTitle = QStringLiteral("Ovira");
    QList<QObject*> Noted; // controls that have had a note
    bool Placed = false;
    bool Hinting = false; // the last hint this tool gave was not empty
};
