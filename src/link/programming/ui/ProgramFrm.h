#pragma once

// "Program Devices": the programmer choices, the connection settings of the
// network choices, the two options, and the running job's task list,
// progress and log. The job runs on a worker thread; this window only shows
// what it reports. A second press of the start button, or closing the
// window, asks the job to stop; the window closes once the job has ended.
// The devices are named by their tree nodes, "only selected" means the
// devices below the main window's selection, and the job uses the
// workspace's listener hub, link timings and chain compilation.
#include "link/session/VerifiedWrite.h"
#include "link/session/ui/LinkJobDisplay.h"
#include "link/session/ui/LinkJobRunner.h"

#include "workspace/ui/ToolWindow.h"

#include <memory>
#include <optional>
#include <vector>

class Project;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TProgramFrm : public ToolWindow {
    Q_OBJECT
public:
    explicit TProgramFrm(Workspace& workspace, QWidget* parent = nullptr);
    ~TProgramFrm() override;

    bool isRunning() const { return Runner->isRunning(); }
    const std::vector<int>& programmerMap() const { return Programmer; }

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
    void setControlsEnabled(bool enabled);
    void setConnectionControlsEnabled(bool enabled);
    QString nodeText(int device) const;

    Project& Proj;
    QLabel* ProgLbl;
    QComboBox* ProgCmb;
    QLabel* IPLbl;
    QLineEdit* IPEdt;
    QLabel* KeyLbl;
    QLineEdit* KeyEdt;
    QCheckBox* SelectedChk;
    QCheckBox* ChangesChk;
    QPushButton* ProgramBtn;
    std::optional<LinkJobDisplay> Display; // made in its place in the tab order

    bool ClosePending = false;
    std::vector<int> Programmer;
    std::optional<LinkJobRunner> Runner; // after the controls it drives
};
