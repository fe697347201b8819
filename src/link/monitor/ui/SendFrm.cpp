#include "link/monitor/ui/SendFrm.h"

#include "editor/names/CommandNames.h"
#include "link/monitor/BusMonitor.h"
#include "link/monitor/SendFrame.h"
#include "widgets/AccessKeyEdit.h"
#include "widgets/ConnectionFields.h"
#include "widgets/LabelFor.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TSendFrm::TSendFrm(Workspace& workspace, QWidget* parent)
    : ToolWindow(workspace, parent)
    , Monitor(workspace.busMonitor()) {
    setObjectName(QStringLiteral("SendFrm"));
    setWindowTitle(QStringLiteral("Send Command"));
    // A dialog over the window that opens it (the main window, or the bus
    // monitor that made it), modal or not.
    setWindowFlags(DialogFrame);

    const auto fields = connectionFields(workspace.settings().DefaultAccessKey, this);
    IPLbl = fields.IPLbl;
    IPEdt = fields.IPEdt;
    KeyLbl = fields.KeyLbl;
    KeyEdt = fields.KeyEdt;
    CommandCmb = new QComboBox(this);
    CommandCmb->setObjectName(QStringLiteral("CommandCmb"));
    CommandCmb->setEditable(true);
    CommandCmb->setInsertPolicy(QComboBox::NoInsert);
    CommandCmb->setMinimumContentsLength(40);
    CommandLbl = labelFor(QStringLiteral("Command:"), CommandCmb, this);
    DataEdt = new QLineEdit(this);
    DataEdt->setObjectName(QStringLiteral("DataEdt"));
    DataEdt->setPlaceholderText(QStringLiteral("Hexadecimal Data"));
    DataLbl = labelFor(QStringLiteral("Extra Data:"), DataEdt, this);
    SendBtn = new QPushButton(QStringLiteral("Send"), this);
    SendBtn->setObjectName(QStringLiteral("SendBtn"));
    SendBtn->setDefault(true);
    NoteLbl = new QLabel(QStringLiteral("Note that commands of connection device can not executed."), this);
    NoteLbl->setObjectName(QStringLiteral("NoteLbl"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    fields.addTo(*grid, 0);
    grid->addWidget(CommandLbl, 1, 0);
    grid->addWidget(CommandCmb, 1, 1, 1, 3);
    grid->addWidget(DataLbl, 2, 0);
    grid->addWidget(DataEdt, 2, 1, 1, 2);
    grid->addWidget(SendBtn, 2, 3);
    grid->addWidget(NoteLbl, 3, 0, 1, 4);
    grid->setColumnStretch(1, 1);

    connect(SendBtn, &QPushButton::clicked, this, &TSendFrm::SendBtnClick);
    connect(IPEdt, &QLineEdit::textEdited, this, [this](const QString& text) { TypedIP = text; });
    connect(&Monitor, &BusMonitor::stateChanged, this, [this] {
        if (isVisible())
            showTarget();
    });
}

int TSendFrm::openModal() {
    hide(); // opened modeless before: shown anew, modal
    return exec();
}

void TSendFrm::showEvent(QShowEvent* event) {
    Workspace& ws = workspace();
    CommandCmb->setLayoutDirection(ws.settings().RTL ? Qt::RightToLeft : Qt::LeftToRight);
    const CommandNames names(ws.project(), ws.shownNameSource(), ws.nameOptions());
    CmdLst = SendCommandList::build(ws.project(), names);
    CommandCmb->clear();
    for (const SendEntry& entry : CmdLst)
        CommandCmb->addItem(entry.name);
    CommandCmb->setCurrentIndex(SendCommandList::indexOf(CmdLst, ws.project().currentCmd2Exec()));
    TypedIP = ws.settings().IP;
    if (const auto& key = Monitor.monitorKey())
        KeyEdt->setText(*key);
    showTarget();
    ToolWindow::showEvent(event);
}

void TSendFrm::hideEvent(QHideEvent* event) {
    CmdLst.clear();
    CommandCmb->clear();
    ToolWindow::hideEvent(event);
}

void TSendFrm::showTarget() {
    const MonitorLink& link = Monitor.link();
    const bool connected = link.isConnected();
    IPEdt->setText(connected ? link.host() : TypedIP);
    // The monitor's own connection goes with its own key: neither is changed here.
    IPEdt->setEnabled(!connected);
    KeyEdt->setEnabled(!connected);
}

int TSendFrm::selectedEntry() const {
    // The typed text counts only when it names an item of the list (the
    // chosen one first: two devices may give one name).
    const QString text = CommandCmb->currentText();
    const int current = CommandCmb->currentIndex();
    const int index = current >= 0 && CommandCmb->itemText(current) == text
                          ? current
                          : CommandCmb->findText(text, Qt::MatchFixedString);
    return index >= 0 && index < int(CmdLst.size()) ? index : -1;
}

void TSendFrm::SendBtnClick() {
    const int index = selectedEntry();
    if (index < 0)
        return;
    // What the link makes of the send is not shown: while the monitor is
    // connected, what follows on the bus shows in its grid.
    const Bytes frame = SendFrame::build(CmdLst[size_t(index)], SendFrame::readData(DataEdt->text()));
    Monitor.link().send(frame, IPEdt->text(), KeyEdt->text(), workspace().linkTimings());
}
