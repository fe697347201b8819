#pragma once

// "Program Devices": the programmer choices, the connection settings of the
// network choices, the two options, and the running job's task list,
// progress and log. The job runs on a worker thread; this window only shows
// what it reports. A second press of the start button, or closing the
// window, asks the job to stop; the window closes once the job has ended.
#include "link/session/LinkTimings.h"
#include "link/session/TaskList.h"
#include "link/session/VerifiedWrite.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LinkWorker;
class ListenerHub;
class Project;
class ProgrammingJob;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TProgramFrm : public QDialog {
    Q_OBJECT
public:
    explicit TProgramFrm(Project& project, QWidget* parent = nullptr);
    ~TProgramFrm() override;

    // What the rest of the program supplies: the texts of the devices' tree
    // nodes, the devices below the selected node (nothing when no node is
    // selected), and the compilation of the event lists into the images
    // (run on the GUI thread while the job waits).
    void setNodeTextProvider(std::function<QString(int)> provider) { NodeText = std::move(provider); }
    void setSelectionProvider(std::function<std::optional<std::vector<bool>>()> provider) {
        Selection = std::move(provider);
    }
    // Compiles the event lists before a job; returns why it could not, empty
    // when it did.
    void setCompileEvents(std::function<QString()> compile) { CompileEvents = std::move(compile); }

    // The link's time-outs and tries come from the settings; the waits of
    // verified writes may be shortened (tests, benchmarks).
    void setWriteTimings(const WriteTimings& timings) { WriteWaits = timings; }
    // The program's listener; the window makes its own when none is given.
    void setListenerHub(ListenerHub* hub) { Hub = hub; }
    // How messages for the user are shown (a message box unless replaced).
    void setErrorPresenter(std::function<void(const QString&)> presenter) {
        ShowError = std::move(presenter);
    }

    bool isRunning() const { return ProgMode; }
    const std::vector<int>& programmerMap() const { return Programmer; }
    // The colour a task line is drawn in.
    static QColor taskColor(TaskState state, bool current);

signals:
    // A job has ended and the controls are back.
    void jobFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void ProgCmbChange();
    void ProgramBtnClick();
    void DoProgramming();
    void jobEnded();
    void showError(const QString& message);
    void setControlsEnabled(bool enabled);
    void setConnectionControlsEnabled(bool enabled);
    void addTaskLine(const QString& text);
    void markTaskLine(int index, TaskState state);
    void setCurrentTask(int index);
    void recolour(int row);
    QString nodeText(int device) const;

    Project& project_;
    QLabel* ProgLbl;
    QComboBox* ProgCmb;
    QLabel* IPLbl;
    QLineEdit* IPEdt;
    QLabel* KeyLbl;
    QLineEdit* KeyEdt;
    QCheckBox* SelectedChk;
    QCheckBox* ChangesChk;
    QPushButton* ProgramBtn;
    QListWidget* TaskLst;
    QProgressBar* ProgressBr;
    QProgressBar* TaskBr;
    QPlainTextEdit* LogMem;

    bool ProgMode = false;
    bool ClosePending = false;
    int CurrentTask = -1;
    std::vector<int> Programmer;
    TaskList Tasks;
    WriteTimings WriteWaits;
    std::function<QString(int)> NodeText;
    std::function<std::optional<std::vector<bool>>()> Selection;
    std::function<QString()> CompileEvents;
    std::function<void(const QString&)> ShowError;
    // Destroyed in reverse: the worker (and its session) before the job it
    // runs and the hub its session is subscribed to.
    ListenerHub* Hub = nullptr;
    std::unique_ptr<ListenerHub> OwnHub;
    std::unique_ptr<ProgrammingJob> Job;
    std::unique_ptr<LinkWorker> Worker;
};
