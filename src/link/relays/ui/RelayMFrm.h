#pragma once

// "Relays Maintenance Tool": the connection settings, the option to maintain
// only the selected board, the start/stop button, and the running job's task
// list, progress and log. A modeless window of its own; the job runs on a
// worker thread while the main window stays usable. Closing the window hides
// it at once and asks a running job to stop; the job winds down in the
// background, and showing the window again shows it still running until it
// has ended. Destroying the window stops the job and waits for it, so the
// listener registration is always given back.
#include "editor/tree/NodeId.h"
#include "link/session/VerifiedWrite.h"

#include <QDialog>
#include <QHostAddress>

#include <functional>
#include <memory>

class LinkWorker;
class ListenerHub;
class Project;
class RelayMaintenanceJob;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TaskListView;

class TRelayMFrm : public QDialog {
    Q_OBJECT
public:
    explicit TRelayMFrm(Project& project, QWidget* parent = nullptr);
    ~TRelayMFrm() override;

    // The main window's selected tree node (NoNode when none).
    void setSelectionProvider(std::function<NodeId()> provider) { SelectedNode = std::move(provider); }
    // The waits of verified writes may be shortened (tests).
    void setWriteTimings(const WriteTimings& timings) { WriteWaits = timings; }
    // The program's listener; the window makes its own when none is given.
    void setListenerHub(ListenerHub* hub) { Hub = hub; }
    // The local address the requests leave from, and so the listener's;
    // chosen by the system unless set (tests pick fresh loopback addresses).
    void setLocalAddress(const QHostAddress& address) { LocalAddress = address; }
    // How messages for the user are shown (a message box unless replaced).
    void setErrorPresenter(std::function<void(const QString&)> presenter) {
        ShowError = std::move(presenter);
    }

    bool isRunning() const { return ProgMode; }

signals:
    // A job has ended and the controls are back.
    void jobFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void ProgramBtnClick();
    void DoMaintenance();
    void jobEnded();
    void stopOnClose();
    void showError(const QString& message);
    void setControlsEnabled(bool enabled);

    Project& project_;
    QLabel* IPLbl;
    QLineEdit* IPEdt;
    QLabel* KeyLbl;
    QLineEdit* KeyEdt;
    QCheckBox* KeyShowChk;
    QCheckBox* SelectedChk;
    QPushButton* ProgramBtn;
    TaskListView* TaskLst;
    QProgressBar* ProgressBr;
    QProgressBar* TaskBr;
    QPlainTextEdit* LogMem;

    bool ProgMode = false;
    WriteTimings WriteWaits;
    QHostAddress LocalAddress;
    std::function<NodeId()> SelectedNode;
    std::function<void(const QString&)> ShowError;
    // Destroyed in reverse: the worker (and its session) before the job it
    // runs and the hub its session is subscribed to.
    ListenerHub* Hub = nullptr;
    std::unique_ptr<ListenerHub> OwnHub;
    std::unique_ptr<RelayMaintenanceJob> Job;
    std::unique_ptr<LinkWorker> Worker;
};
