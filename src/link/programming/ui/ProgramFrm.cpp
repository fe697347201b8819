/*
 * The window gathers a programmer choice, connection settings and two options, then hands a
 * ProgrammingJob to a LinkJobRunner that drives the start button and the progress display. Each
 * show rebuilds the combo rows and the Programmer map from the project, and each hide clears the
 * map. While a job runs the controls stay disabled. The button, closing and reject all ask for a
 * stop, and jobEnded turns the controls back on and finishes a close that was asked for in the
 * meantime. The IP and key fields are enabled only while the current choice is a network one.
 */
#include "link/programming/ui/ProgramFrm.h"

#include "editor/project/Project.h"
#include "link/programming/ProgrammerChoices.h"
#include "link/programming/ProgrammingJob.h"
#include "link/session/ui/LinkJobDisplay.h"
#include "widgets/AccessKeyEdit.h"
#include "widgets/LabelFor.h"
#include "workspace/Workspace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// These four texts go to the runner as its start and stop caption and hint pairs.
const QString StartCaption = QStringLiteral("Start Programming...");
const QString StartHint = QStringLiteral("Click to start programming.");
const QString StopCaption = QStringLiteral("Stop Programming");
const QString StopHint = QStringLiteral("Click to stop programming.");

} // namespace

// Proj is bound once to the workspace's project and kept as a reference, so the project must
// outlive this window.
TProgramFrm::TProgramFrm(Workspace& workspace, QWidget* parent)
    : ToolWindow(workspace, parent)
    , Proj(workspace.project()) {
    setObjectName(QStringLiteral("ProgramFrm"));
    setWindowTitle(QStringLiteral("Program Devices"));
    setErrorTitle(QStringLiteral("Error"));
    // This hint, together with SetFixedSize on the layout, keeps the dialog at the size its layout
    // asks for.
    setWindowFlags(DialogFrame | Qt::MSWindowsFixedSizeDialogHint);

    ProgCmb = new QComboBox(this);
    ProgCmb->setObjectName(QStringLiteral("ProgCmb"));
    ProgCmb->setToolTip(QStringLiteral("Choose programmer device."));
    ProgLbl = labelFor(QStringLiteral("Programming Device:"), ProgCmb, this, ProgCmb->toolTip());
    ProgLbl->setObjectName(QStringLiteral("ProgLbl"));

    // This is only the first value: showEvent reloads the IP setting on every show, so an address
    // stored through addressWorked after a job is offered next time.
    IPEdt = new QLineEdit(workspace.settings().IP, this);
    IPEdt->setObjectName(QStringLiteral("IPEdt"));
    IPEdt->setToolTip(QStringLiteral("Type IP address of programmer device."));
    IPLbl = labelFor(QStringLiteral("IP Address:"), IPEdt, this, IPEdt->toolTip());
    IPLbl->setObjectName(QStringLiteral("IPLbl"));

    // The access key is a secret: typed into a masked edit that shows it
    // only when the user asks, and never logged.
    KeyEdt = new AccessKeyEdit(this);
    KeyEdt->setObjectName(QStringLiteral("KeyEdt"));
    KeyEdt->setText(workspace.settings().DefaultAccessKey);
    KeyEdt->setToolTip(QStringLiteral("Type network access key."));
    KeyLbl = labelFor(QStringLiteral("tvnt Access Key:"), KeyEdt, this, KeyEdt->toolTip());
    KeyLbl->setObjectName(QStringLiteral("KeyLbl"));

    SelectedChk = new QCheckBox(QStringLiteral("Only program selected device."), this);
    SelectedChk->setObjectName(QStringLiteral("SelectedChk"));
    SelectedChk->setToolTip(QStringLiteral("Check this box if you want to program selected device only."));
    ChangesChk = new QCheckBox(QStringLiteral("Only program changes."), this);
    ChangesChk->setObjectName(QStringLiteral("ChangesChk"));
    ChangesChk->setToolTip(QStringLiteral("Check this box if you want to program changes only."));
    // "Only program changes" starts checked, so a start that leaves the options alone writes
    // changes only.
    ChangesChk->setChecked(true);

    ProgramBtn = new QPushButton(StartCaption, this);
    ProgramBtn->setObjectName(QStringLiteral("ProgramBtn"));
    // With autoDefault off, the button does not become the dialog's default button when focused,
    // so Enter in an edit does not press it.
    ProgramBtn->setAutoDefault(false);

    Display.emplace(this, QStringLiteral("Device progress"));

    // Rows: 0 holds the combo across three columns, 1 holds the IP and key side by side, 2 holds
    // each check box across two columns, 3 holds the button across all four, and row 4 and below
    // hold the display.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(ProgLbl, 0, 0);
    grid->addWidget(ProgCmb, 0, 1, 1, 3);
    grid->addWidget(IPLbl, 1, 0);
    grid->addWidget(IPEdt, 1, 1);
    grid->addWidget(KeyLbl, 1, 2);
    grid->addWidget(KeyEdt, 1, 3);
    grid->addWidget(SelectedChk, 2, 0, 1, 2);
    grid->addWidget(ChangesChk, 2, 2, 1, 2);
    grid->addWidget(ProgramBtn, 3, 0, 1, 4);
    Display->place(*grid, 4, 4);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // The runner is made after the button and the display because it takes references to both. Job
    // errors come back through the callback to showError.
    Runner.emplace(*this, *ProgramBtn, *Display, &workspace.listenerHub(),
                   LinkJobRunner::Texts{StartCaption, StartHint, StopCaption, StopHint},
                   [this](const QString& message) { showError(message); });
    // The address that worked is the one offered next time.
    connect(&*Runner, &LinkJobRunner::addressWorked, this,
            [this](const QString& host) { this->workspace().settings().IP = host; });
    // jobEnded is the single place where the controls come back and a deferred close is carried
    // out.
    connect(&*Runner, &LinkJobRunner::ended, this, &TProgramFrm::jobEnded);
    // Every change of the choice re-decides whether the connection fields are usable; showEvent
    // blocks this signal while it refills the combo.
    connect(ProgCmb, &QComboBox::currentIndexChanged, this, &TProgramFrm::ProgCmbChange);
    connect(ProgramBtn, &QPushButton::clicked, this, &TProgramFrm::ProgramBtnClick);
}

TProgramFrm::~TProgramFrm() {
    // The job is stopped and waited for while the controls still stand.
    Runner.reset();
}

// This is the node's full tree text, unlike the shown text used for the combo rows. DoProgramming
// collects it for every device index.
QString TProgramFrm::nodeText(int device) const {
    return Proj.tree().text(Proj.device(device).TreeNode);
}

void TProgramFrm::showEvent(QShowEvent* event) {
    // The choices show a programmer device's name; the job and the files it
    // writes take the whole name.
    const ProgrammerChoices choices = ProgrammerChoices::build(
        Proj, [this](int device) { return Proj.tree().shownText(Proj.device(device).TreeNode); });
    {
        // The blocker stops clear, addItems and setCurrentIndex from calling ProgCmbChange with an
        // intermediate index; it is called once, after the refill.
        const QSignalBlocker blocker(ProgCmb);
        ProgCmb->clear();
        ProgCmb->addItems(choices.texts);
        ProgCmb->setCurrentIndex(choices.defaultIndex);
    }
    // Programmer maps each combo row to the value the job gets as its programmer, so it must be
    // replaced together with the rows.
    Programmer = choices.Programmer;
    IPEdt->setText(workspace().settings().IP);
    ProgCmbChange();
    ToolWindow::showEvent(event);
}

void TProgramFrm::hideEvent(QHideEvent* event) {
    // With the map empty, DoProgramming's size check fails for every index, so nothing can start
    // from stale rows while the window is hidden.
    Programmer.clear();
    ToolWindow::hideEvent(event);
}

void TProgramFrm::closeEvent(QCloseEvent* event) {
    if (Runner->isRunning()) {
        // The job stops at its next step; the window closes when it has ended.
        Runner->requestStop();
        // The close is finished later by jobEnded through ToolWindow::reject, not through another
        // closeEvent.
        ClosePending = true;
        event->ignore();
        return;
    }
    ToolWindow::closeEvent(event);
}

void TProgramFrm::reject() {
    // Reject, for example from Escape, takes the same path as closing: while a job runs it only
    // asks for a stop and leaves the close to jobEnded.
    if (Runner->isRunning()) {
        Runner->requestStop();
        ClosePending = true;
        return;
    }
    ToolWindow::reject();
}

void TProgramFrm::setConnectionControlsEnabled(bool enabled) {
    // The labels are disabled with their edits so both grey out together.
    for (QWidget* w : std::initializer_list<QWidget*>{IPLbl, IPEdt, KeyLbl, KeyEdt})
        w->setEnabled(enabled);
}

void TProgramFrm::ProgCmbChange() {
    // isNetworkChoice gets only the combo index, so whether a choice is a network one depends on
    // its position in the list.
    setConnectionControlsEnabled(ProgrammerChoices::isNetworkChoice(ProgCmb->currentIndex()));
}

void TProgramFrm::ProgramBtnClick() {
    // While a job runs, the same button acts as the stop button. The controls stay off until the
    // runner reports the end.
    if (Runner->isRunning()) {
        Runner->requestStop();
        return;
    }
    DoProgramming();
}

void TProgramFrm::setControlsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{ProgLbl, ProgCmb, SelectedChk, ChangesChk})
        w->setEnabled(enabled);
    // On enabling, the connection fields follow the current choice instead of all being turned on.
    // On disabling, they go off with the rest.
    if (enabled)
        ProgCmbChange();
    else
        setConnectionControlsEnabled(false);
}

void TProgramFrm::DoProgramming() {
    const int choice = ProgCmb->currentIndex();
    // This guard covers an empty combo (index -1) and a map cleared by hideEvent. For example,
    // with three rows and an empty map, choice 0 fails the check and nothing starts.
    if (choice < 0 || choice >= int(Programmer.size()))
        return;
    ProgrammingOptions options;
    options.programmer = Programmer[size_t(choice)];
    options.onlySelected = SelectedChk->isChecked();
    options.onlyChanges = ChangesChk->isChecked();
    // The selection is worked out only for "only selected", from the main window's current node.
    if (options.onlySelected)
        options.selection = ProgrammerChoices::selectionFor(Proj, workspace().selection().node());
    // One text per device, in device-index order, gathered here on the GUI thread so the job has
    // the names without reading the tree.
    for (int d = 0; d < Proj.deviceCount(); ++d)
        options.nodeTexts.append(nodeText(d));
    // The host is trimmed of surrounding spaces, but the key is passed exactly as typed.
    options.host = IPEdt->text().trimmed();
    options.accessKey = KeyEdt->text();
    options.timings = workspace().linkTimings();
    // Run on the project's thread (this one) while the job waits.
    options.compileEvents = [this] {
        return workspace().compileChains().error;
    };

    // The controls are turned off before the job starts; only jobEnded turns them on again.
    setControlsEnabled(false);
    // UseIndy is read from the settings at each start, so a changed setting applies to the next
    // job.
    Runner->session().setUseIndy(workspace().settings().UseIndy);
    Runner->start(std::make_unique<ProgrammingJob>(Proj, std::move(options)));
}

void TProgramFrm::jobEnded() {
    setControlsEnabled(true);
    emit jobFinished();
    // ToolWindow::reject is called directly because this class's reject would check the runner
    // again; ClosePending is cleared first so the next job starts without a pending close.
    if (ClosePending) {
        ClosePending = false;
        ToolWindow::reject();
    }
}
