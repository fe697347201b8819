/*
 * Builds the relay maintenance window and starts a RelayMaintenanceJob through a LinkJobRunner
 * that drives the start button and the display. At each start the window fixes the boards by key
 * from the project and the current selection, and gives the job a look-up that re-reads each
 * board's address on the project's thread. Closing does not wait for the job: close and reject
 * only ask for a stop and then go ahead at once. Every hint goes through setHint, so the same text
 * serves as the tool tip and as the main window's status line text.
 */
#include "link/relays/ui/RelayMFrm.h"

#include "link/relays/RelayMaintenanceJob.h"
#include "link/session/ui/LinkJobDisplay.h"
#include "widgets/AccessKeyEdit.h"
#include "widgets/LabelFor.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

const QString MaintenanceStartCaption = QStringLiteral("Start Maintenance...");
const QString MaintenanceStartHint = QStringLiteral("Click to start maintenance job.");
const QString MaintenanceStopCaption = QStringLiteral("Stop Maintenance");
const QString MaintenanceStopHint = QStringLiteral("Click to stop maintenance job.");

} // namespace

TRelayMFrm::TRelayMFrm(Workspace& workspace, QWidget* parent)
    : ToolWindow(workspace, parent) {
    setObjectName(QStringLiteral("RelayMFrm"));
    setWindowTitle(QStringLiteral("Relays Maintenance Tool"));
    setErrorTitle(QStringLiteral("Error"));
    const AppSettings& settings = workspace.settings();

    IPEdt = new QLineEdit(settings.IP, this);
    IPEdt->setObjectName(QStringLiteral("IPEdt"));
    IPLbl = labelFor(QStringLiteral("IP Address:"), IPEdt, this);
    IPLbl->setObjectName(QStringLiteral("IPLbl"));

    // The access key is a secret: masked unless the user asks to see it.
    KeyEdt = new AccessKeyEdit(this);
    KeyEdt->setObjectName(QStringLiteral("KeyEdt"));
    KeyEdt->setText(settings.DefaultAccessKey);
    KeyLbl = labelFor(QStringLiteral("tvnt Access Key:"), KeyEdt, this);
    KeyLbl->setObjectName(QStringLiteral("KeyLbl"));

    SelectedChk = new QCheckBox(QStringLiteral("Only maintain selected device."), this);
    SelectedChk->setObjectName(QStringLiteral("SelectedChk"));

    ProgramBtn = new QPushButton(MaintenanceStartCaption, this);
    ProgramBtn->setObjectName(QStringLiteral("ProgramBtn"));
    ProgramBtn->setAutoDefault(false);

    Display.emplace(this, QStringLiteral("Board progress"));
    // The bar gets the job's per-board scale before any job runs, so an idle window already shows
    // an empty bar of BoardSteps steps.
    Display->ProgressBr->setRange(0, RelayMaintenanceJob::BoardSteps);
    Display->ProgressBr->setValue(0);
    Display->TaskBr->setValue(0);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(IPLbl, 0, 0);
    grid->addWidget(IPEdt, 0, 1);
    grid->addWidget(KeyLbl, 0, 2);
    grid->addWidget(KeyEdt, 0, 3);
    grid->addWidget(SelectedChk, 1, 0, 1, 3);
    // The button starts at column 3 and spans two columns, which makes the grid five columns wide;
    // the display is placed across all five.
    grid->addWidget(ProgramBtn, 1, 3, 1, 2);
    Display->place(*grid, 2, 5);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Each label and its edit get the same text, so hovering either one shows the same hint.
    const std::pair<QWidget*, QString> hints[] = {
        {IPLbl, QStringLiteral("Type IP address of connection device.")},
        {IPEdt, QStringLiteral("Type IP address of connection device.")},
        {KeyLbl, QStringLiteral("Type network access key.")},
        {KeyEdt, QStringLiteral("Type network access key.")},
        {SelectedChk, QStringLiteral("Check this box if you want to maintain selected device only.")},
        {ProgramBtn, MaintenanceStartHint},
    };
    for (const auto& [control, text] : hints)
        setHint(control, text);

    Runner.emplace(*this, *ProgramBtn, *Display, &workspace.listenerHub(),
                   LinkJobRunner::Texts{MaintenanceStartCaption, MaintenanceStartHint, MaintenanceStopCaption,
                                        MaintenanceStopHint},
                   [this](const QString& message) { showError(message); });
    // The runner's new button hint goes through setHint, so the status line follows it while the
    // pointer is over the button.
    connect(&*Runner, &LinkJobRunner::buttonHintChanged, this,
            [this](const QString& text) { setHint(ProgramBtn, text); });
    // The address that worked is the one offered next time.
    connect(&*Runner, &LinkJobRunner::addressWorked, this,
            [this](const QString& host) { this->workspace().settings().IP = host; });
    connect(&*Runner, &LinkJobRunner::ended, this, &TRelayMFrm::jobEnded);
    connect(ProgramBtn, &QPushButton::clicked, this, &TRelayMFrm::ProgramBtnClick);
}

void TRelayMFrm::setHint(QWidget* control, const QString& text) {
    control->setToolTip(text);
    hintOnHover(control, text);
    // The start button changes its hint under the pointer that pressed it.
    if (control->underMouse())
        emit hint(text);
}

TRelayMFrm::~TRelayMFrm() {
    // The job is stopped and waited for while the controls still stand.
    Runner.reset();
}

void TRelayMFrm::showEvent(QShowEvent* event) {
    // A running job keeps its controls: showing the window again never
    // starts a second one.
    if (!Runner->isRunning())
        IPEdt->setText(workspace().settings().IP);
    ToolWindow::showEvent(event);
}

void TRelayMFrm::hideEvent(QHideEvent* event) {
    // No hint of a control that is gone stays on the status line.
    emit hint(QString());
    ToolWindow::hideEvent(event);
}

// This only asks the job to stop: the window hides at once while the job winds down on its worker
// thread, and only the destructor waits for it.
void TRelayMFrm::stopOnClose() {
    Runner->requestStop();
}

void TRelayMFrm::closeEvent(QCloseEvent* event) {
    stopOnClose();
    ToolWindow::closeEvent(event);
}

void TRelayMFrm::reject() {
    stopOnClose();
    ToolWindow::reject();
}

void TRelayMFrm::ProgramBtnClick() {
    // While a job runs, the same button acts as the stop button.
    if (Runner->isRunning()) {
        Runner->requestStop();
        return;
    }
    DoMaintenance();
}

void TRelayMFrm::setControlsEnabled(bool enabled) {
    // The button is left out because it must stay usable as the stop button while the job runs.
    for (QWidget* w : std::initializer_list<QWidget*>{IPLbl, IPEdt, KeyLbl, KeyEdt, SelectedChk})
        w->setEnabled(enabled);
}

void TRelayMFrm::DoMaintenance() {
    Workspace& w = workspace();
    RelayJobOptions options;
    options.host = IPEdt->text().trimmed();
    options.accessKey = KeyEdt->text();
    options.timings = w.linkTimings();
    // WriteWaits stays default-constructed unless setWriteTimings was called.
    options.writeTimings = WriteWaits;
    // The boards are fixed now, by key: the project may change while the job runs.
    options.boards = RelayBoards::list(w.project(), SelectedChk->isChecked(), w.selection().node());
    // The look-up holds the project by reference, so the project must outlive the job.
    options.lookup = RelayBoards::addressLookup(w.project());

    setControlsEnabled(false);
    // The session is set up before start because the job runs over the runner's own session.
    LinkSession& link = Runner->session();
    link.setUseIndy(w.settings().UseIndy);
    // Unless setLocalAddress was called, LocalAddress is a default-constructed QHostAddress.
    link.setLocalAddress(LocalAddress);
    Runner->start(std::make_unique<RelayMaintenanceJob>(std::move(options)));
}

void TRelayMFrm::jobEnded() {
    // Unlike the programming window, no close waits here: closing already went ahead, so the end
    // only restores the controls and signals.
    setControlsEnabled(true);
    emit jobFinished();
}
