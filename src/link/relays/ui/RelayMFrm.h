#pragma once

// "Relays Maintenance Tool": the connection settings, the option to maintain
// only the selected board, the start/stop button, and the running job's task
// list, progress and log. A modeless window of its own; the job runs on a
// worker thread while the main window stays usable. Closing the window hides
// it at once and asks a running job to stop; the job winds down in the
// background, and showing the window again shows it still running until it
// has ended. Destroying the window stops the job and waits for it, so the
// listener registration is always given back. The boards come from the
// workspace's project ("only selected" is the main window's selection), and
// the job uses the workspace's listener hub, settings and link timings.
#include "link/session/VerifiedWrite.h"
#include "link/session/ui/LinkJobDisplay.h"
#include "link/session/ui/LinkJobRunner.h"
#include "workspace/ui/ToolWindow.h"

#include <QHostAddress>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TRelayMFrm : public ToolWindow {
    Q_OBJECT
public:
    explicit TRelayMFrm(Workspace& workspace, QWidget* parent = nullptr);
    ~TRelayMFrm() override;

    // The waits of verified writes may be shortened (tests).
    void setWriteTimings(const WriteTimings& timings) { WriteWaits = timings; }
    // The local address the requests leave from, and so the listener's;
    // chosen by the system unless set (tests pick fresh loopback addresses).
    void setLocalAddress(const QHostAddress& address) { LocalAddress = address; }
    bool isRunning() const { return Runner->isRunning(); }

signals:
    // A job has ended and the controls are back.
    void jobFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void ProgramBtnClick();
    void DoMaintenance();
    void jobEnded();
    void stopOnClose();
    void setControlsEnabled(bool enabled);
    // The control's long text, as its tool tip and on the main window's status line.
    void setHint(QWidget* control, const QString& text);
    QLabel* IPLbl;
    QLineEdit* IPEdt;
    QLabel* KeyLbl;
    QLineEdit* KeyEdt;
    QCheckBox* SelectedChk;
    QPushButton* ProgramBtn;
    std::optional<LinkJobDisplay> Display; // made in its place in the tab order

    WriteTimings WriteWaits;
    QHostAddress LocalAddress;
    std::optional<LinkJobRunner> Runner; // after the controls it drives
};
