#pragma once

// "tvn Monitor": the bus traffic as a grid, one row per message, with the
// full hex line of the selected row; connect and disconnect, clear, export,
// and the send command dialog, which sends through this monitor's link. The
// window only shows what its BusMonitor reports; no socket is touched here.
// Closing the window hides it, and hiding it disconnects.
#include "link/monitor/ui/MonitorWidgets.h"
#include "workspace/ui/ToolWindow.h"

#include <functional>
#include <memory>

class AccessKeyEdit;
class BusMonitor;
class TSendFrm;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class TMonitorFrm : public ToolWindow {
    Q_OBJECT
public:
    explicit TMonitorFrm(Workspace& workspace, QWidget* parent = nullptr);
    ~TMonitorFrm() override;

    BusMonitor& monitor() { return *Monitor; }
    // The send command dialog, made with the monitor; it sends through it.
    TSendFrm& sendFrm();
    // The send command dialog, modal, with the command the user prepared in
    // the command panel selected (the panel's execute button).
    int openSendCommand();
    // The access key as typed here.
    QString keyText() const;

    // How messages for the user are shown (a message box unless replaced).
    void setErrorPresenter(std::function<void(const QString&)> presenter) {
        Errors.replace(std::move(presenter));
    }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectBtnClick();
    void SendBtnClick();
    void ClearBtnClick();
    void ExportBtnClick();
    void MessagesGrdSelectCell(int row);
    void showState();
    void showNewestRow();

    std::unique_ptr<BusMonitor> Monitor;
    std::unique_ptr<TSendFrm> SendFrm;
    QLabel* IPLbl;
    QLineEdit* IPEdt;
    QLabel* KeyLbl;
    AccessKeyEdit* KeyEdt;
    QPushButton* ConnectBtn;
    QTableView* MessagesGrd;
    QLineEdit* FullMessageEdt;
    QPushButton* SendBtn;
    QPushButton* ClearBtn;
    QPushButton* ExportBtn;
    MonitorWidgets::ErrorBox Errors;
    bool HeaderResized = false;
};
