#pragma once

// "Send Command": one command of a project device, or one named broadcast,
// with data typed in hex, sent as a bus frame through the workspace's bus
// connection (the monitor's connection while it has one). Modal from the
// command panel's execute button with the prepared command selected,
// modeless from the monitor with none. Hiding empties the lists; every
// showing builds them anew from the project.
#include "link/monitor/SendCommandList.h"
#include "workspace/ui/ToolWindow.h"

#include <functional>
#include <vector>

class AccessKeyEdit;
class BusMonitor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TSendFrm : public ToolWindow {
    Q_OBJECT
public:
    explicit TSendFrm(Workspace& workspace, QWidget* parent = nullptr);

    // Shown modal, anew when it was open modeless: the execute button's way.
    int openModal();

    const std::vector<SendEntry>& entries() const { return CmdLst; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SendBtnClick();
    // Where a send goes: the monitor's connection when it has one, shown and
    // fixed; otherwise the address and key typed here.
    void showTarget();
    int selectedEntry() const;

    BusMonitor& Monitor; // the workspace's bus connection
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
};
