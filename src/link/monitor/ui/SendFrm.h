#pragma once

// "Send Command": one command of a project device, or one named broadcast,
// with data typed in hex, sent as a bus frame through the bus monitor's
// link. Modal from the command panel's execute button with the prepared
// command selected, modeless from the monitor with none. Hiding empties the
// lists; every showing builds them anew from the project.
#include "link/monitor/SendCommandList.h"
#include "link/monitor/ui/MonitorWidgets.h"
#include "workspace/ui/ToolWindow.h"

#include <functional>
#include <vector>

class AccessKeyEdit;
class TMonitorFrm;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TSendFrm : public ToolWindow {
    Q_OBJECT
public:
    TSendFrm(Workspace& workspace, TMonitorFrm& monitor, QWidget* parent = nullptr);

    const std::vector<SendEntry>& entries() const { return CmdLst; }
    void setErrorPresenter(std::function<void(const QString&)> presenter) {
        Errors.replace(std::move(presenter));
    }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SendBtnClick();
    // Where a send goes: the monitor's connection when it has one, shown and
    // fixed; otherwise the address and key typed here.
    void showTarget();
    int selectedEntry() const;

    TMonitorFrm& Monitor;
    std::vector<SendEntry> CmdLst;
    QLabel* IPLbl;
    QLineEdit* IPEdt;
    QLabel* KeyLbl;
    AccessKeyEdit* KeyEdt;
    QLabel* CommandLbl;
    QComboBox* CommandCmb;
    QLabel* DataLbl;
    QLineEdit* DataEdt;
    QPushButton* SendBtn;
    QLabel* NoteLbl;
    QString TypedIP; // the address typed here, kept while the monitor's is shown
    MonitorWidgets::ErrorBox Errors;
};
