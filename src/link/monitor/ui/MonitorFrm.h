#pragma once

// "tvn Monitor": the bus traffic as a grid, one row per message, with the
// full hex line of the selected row; connect and disconnect, clear, export,
// and the send command dialog, which sends through the same connection. The
// window only shows what the workspace's bus connection (a BusMonitor)
// reports; no socket is touched here. Closing the window hides it, and
// hiding it disconnects.
#include "link/monitor/MonitorLayout.h"
#include "link/monitor/MonitorModel.h"
#include "workspace/ui/ToolWindow.h"

#include <array>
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
    // Fitting widens a column no further: long names or data would push the
    // columns after them out of sight (the full line shows below the grid).
    static constexpr int MaxFittedWidth = 200;

    explicit TMonitorFrm(Workspace& workspace, QWidget* parent = nullptr);
    ~TMonitorFrm() override;

    BusMonitor& monitor() { return Monitor; }
    // The send command dialog of this window (modeless), made on first use.
    TSendFrm& sendFrm();
    // The window's size and its grid's column widths, as kept between runs.
    MonitorLayout::Layout layout() const;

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
    // Widens the columns that the user has not sized to what rows
    // `firstRow` to `lastRow` show (none: the header texts).
    void fitColumns(int firstRow, int lastRow);
    void restoreLayout(const MonitorLayout::Layout& layout);

    BusMonitor& Monitor; // the workspace's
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
    bool HeaderResized = false;
    bool Fitting = false;
    // Per column before the last: the user has sized it in this run, so
    // fitting leaves it alone.
    std::array<bool, MonitorModel::Time> SizedByUser{};
};
