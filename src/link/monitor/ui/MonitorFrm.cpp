/*
 * Builds the monitor window over the workspace's BusMonitor, whose model the grid shows; signals
 * from the monitor and its model drive the rest. Each appended batch widens the columns the user
 * has not sized to fit its newest rows, then selects the newest row, whose full line the edit
 * below shows. The Fitting flag keeps these resizes, and those of a restored layout, from counting
 * as the user's. Showing the window hands the typed key to the monitor, and hiding it disconnects
 * and withdraws the key. The size and column widths are saved whenever the workspace saves its
 * settings.
 */
#include "link/monitor/ui/MonitorFrm.h"

#include "link/monitor/BusMonitor.h"
#include "link/monitor/MonitorExport.h"
#include "link/monitor/ui/SendFrm.h"
#include "widgets/AccessKeyEdit.h"
#include "widgets/CheckedSaveDialog.h"
#include "widgets/ConnectionFields.h"
#include "widgets/MessageBoxPrompts.h"
#include "workspace/Workspace.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

#include <algorithm>

namespace {

constexpr int ColumnWidth = 80;
constexpr int RowHeight = 20;
// The rows of one batch that are measured to fit the columns.
constexpr int FitRowsPerBatch = 256;
// The window's size until the user gives it another: room for every
// column, the Data column at its widest fitted width included.
constexpr QSize DefaultSize(920, 460);

// The buttons are not auto-default, so Enter in the address or key field presses none of them.
QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TMonitorFrm::TMonitorFrm(Workspace& workspace, QWidget* parent)
    : ToolWindow(workspace, parent)
    , Monitor(workspace.busMonitor()) {
    setObjectName(QStringLiteral("MonitorFrm"));
    setWindowTitle(BusMonitor::Caption);

    const auto fields = connectionFields(workspace.settings().DefaultAccessKey, this);
    IPLbl = fields.IPLbl;
    IPEdt = fields.IPEdt;
    KeyLbl = fields.KeyLbl;
    KeyEdt = fields.KeyEdt;
    ConnectBtn = button(QStringLiteral("ConnectBtn"), BusMonitor::ConnectText, this);

    MessagesGrd = new QTableView(this);
    MessagesGrd->setObjectName(QStringLiteral("MessagesGrd"));
    MessagesGrd->setAccessibleName(QStringLiteral("Bus messages"));
    MessagesGrd->setModel(&Monitor.model());
    MessagesGrd->setSelectionBehavior(QAbstractItemView::SelectRows);
    MessagesGrd->setSelectionMode(QAbstractItemView::SingleSelection);
    MessagesGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MessagesGrd->setWordWrap(false);
    MessagesGrd->verticalHeader()->hide();
    MessagesGrd->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MessagesGrd->verticalHeader()->setDefaultSectionSize(RowHeight);
    QHeaderView* header = MessagesGrd->horizontalHeader();
    header->setDefaultSectionSize(ColumnWidth);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    // A click on the header row selects no row (rather than a column).
    header->setSectionsClickable(false);
    // The filter sees the header's presses and releases, so that a plain click on the header
    // clears the selection.
    header->viewport()->installEventFilter(this);
    // Every resize marks HeaderResized, so the release after a drag clears nothing. Only resizes
    // made outside fitColumns and restoreLayout mark a column as sized by the user; Time is never
    // marked because it stretches.
    connect(header, &QHeaderView::sectionResized, this, [this](int column) {
        HeaderResized = true;
        if (!Fitting && column < MonitorModel::Time)
            SizedByUser[size_t(column)] = true;
    });
    // The minimum leaves room for six columns of ColumnWidth plus 24 pixels, and twelve rows.
    MessagesGrd->setMinimumSize(ColumnWidth * 6 + 24, RowHeight * 12);

    FullMessageEdt = new QLineEdit(this);
    FullMessageEdt->setObjectName(QStringLiteral("FullMessageEdt"));
    FullMessageEdt->setAccessibleName(QStringLiteral("Full message"));
    FullMessageEdt->setReadOnly(true);
    FullMessageEdt->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    SendBtn = button(QStringLiteral("SendBtn"), QStringLiteral("Send Command"), this);
    ClearBtn = button(QStringLiteral("ClearBtn"), QStringLiteral("Clear"), this);
    ExportBtn = button(QStringLiteral("ExportBtn"), QStringLiteral("Export"), this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    fields.addTo(*grid, 0);
    grid->addWidget(ConnectBtn, 0, 4);
    grid->addWidget(MessagesGrd, 1, 0, 1, 5);
    grid->addWidget(FullMessageEdt, 2, 0, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SendBtn);
    buttons->addStretch(1);
    buttons->addWidget(ClearBtn);
    buttons->addWidget(ExportBtn);
    grid->addLayout(buttons, 3, 0, 1, 5);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    connect(ConnectBtn, &QPushButton::clicked, this, &TMonitorFrm::ConnectBtnClick);
    connect(SendBtn, &QPushButton::clicked, this, &TMonitorFrm::SendBtnClick);
    connect(ClearBtn, &QPushButton::clicked, this, &TMonitorFrm::ClearBtnClick);
    connect(ExportBtn, &QPushButton::clicked, this, &TMonitorFrm::ExportBtnClick);
    connect(MessagesGrd->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                MessagesGrdSelectCell(current.isValid() ? current.row() : -1);
            });
    // Clearing the model empties the full line too, since its row is gone.
    connect(&Monitor.model(), &QAbstractItemModel::modelReset, FullMessageEdt, &QLineEdit::clear);
    // Selecting the newest row fires currentRowChanged, which puts that message's full line in the
    // edit.
    connect(&Monitor, &BusMonitor::rowsAppended, this, &TMonitorFrm::showNewestRow);
    // Every insertion is measured, whichever code caused it.
    connect(&Monitor.model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { fitColumns(first, last); });
    connect(&Monitor, &BusMonitor::stateChanged, this, &TMonitorFrm::showState);
    connect(&Monitor, &BusMonitor::hint, this, &ToolWindow::hint);
    // A send dialog opened while this window shows starts from the key typed here.
    connect(KeyEdt, &QLineEdit::textChanged, this, [this](const QString& key) {
        // While the window is hidden, the monitor holds no key (hideEvent withdraws it), so typing
        // then hands nothing on.
        if (isVisible())
            Monitor.setMonitorKey(key);
    });

    // With lastRow -1 no row is measured, so the columns fit their header texts.
    fitColumns(0, -1);
    // The default size applies first; restoreLayout replaces it only with a stored width and
    // height that are both positive.
    resize(DefaultSize);
    restoreLayout(MonitorLayout::read(workspace.settingsStore()));
    connect(&workspace, &Workspace::settingsSaving, this,
            [this] { MonitorLayout::write(this->workspace().settingsStore(), layout()); });
}

TMonitorFrm::~TMonitorFrm() = default;

TSendFrm& TMonitorFrm::sendFrm() {
    if (!SendFrm) {
        // The dialog is parented to this window and owned by the unique_ptr, and it is made only
        // once per window.
        SendFrm = std::make_unique<TSendFrm>(workspace(), this);
        // Its hints reach the status line through this window.
        connect(SendFrm.get(), &ToolWindow::hint, this, &ToolWindow::hint);
    }
    return *SendFrm;
}

void TMonitorFrm::showEvent(QShowEvent* event) {
    // The address edit takes the settings' IP each time the window shows, so an address typed
    // before is not kept.
    IPEdt->setText(workspace().settings().IP);
    Monitor.setMonitorKey(KeyEdt->text());
    showState();
    ToolWindow::showEvent(event);
}

void TMonitorFrm::hideEvent(QHideEvent* event) {
    // Hiding disconnects and withdraws the key, so a send dialog opened later no longer starts
    // from this window's key.
    Monitor.DisconnectMonitor();
    Monitor.setMonitorKey(std::nullopt);
    ToolWindow::hideEvent(event);
}

bool TMonitorFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MessagesGrd->horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A press starts a new click; any resize during it sets HeaderResized again through
            // sectionResized.
            HeaderResized = false;
        } else if (event->type() == QEvent::MouseButtonRelease && !HeaderResized) {
            MessagesGrd->clearSelection();
            // The current index is reset too, so that a later click on the same row fires
            // currentRowChanged again.
            MessagesGrd->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            MessagesGrdSelectCell(-1);
        }
        // false lets the header handle the event as well.
        return false;
    }
    return ToolWindow::eventFilter(watched, event);
}

void TMonitorFrm::showState() {
    const bool connecting = Monitor.link().isConnecting();
    setWindowTitle(Monitor.caption());
    ConnectBtn->setText(Monitor.buttonText());
    // The button stays disabled while connecting and the cursor stays busy, until stateChanged
    // calls this again.
    ConnectBtn->setEnabled(!connecting);
    if (connecting)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TMonitorFrm::ConnectBtnClick() {
    Monitor.ConnectBtnClick(IPEdt->text(), KeyEdt->text(), workspace().linkTimings());
}

void TMonitorFrm::fitColumns(int firstRow, int lastRow) {
    // Columns grow to what they show, the header included, up to a limit;
    // a column the user has sized keeps its width, and the last one takes
    // the rest. Only
    // the rows just added are measured (the newest of a large batch), so a
    // busy bus costs no more than the rows it brings.
    QHeaderView* header = MessagesGrd->horizontalHeader();
    // Only the last FitRowsPerBatch rows are measured: for rows 100 to 999, firstRow becomes
    // max(100, 744) = 744.
    firstRow = std::max(firstRow, lastRow - FitRowsPerBatch + 1);
    // Fitting stays true until the function returns, so the resizeSection calls below do not mark
    // columns as sized by the user.
    const QScopedValueRollback fitting(Fitting, true);
    const int grid = MessagesGrd->showGrid() ? 1 : 0; // the line between cells
    for (int c = 0; c < MonitorModel::Time; ++c) {
        if (SizedByUser[size_t(c)])
            continue;
        // The header's own hint is the starting width, so a column is never narrower than its
        // title.
        int wanted = header->sectionSizeHint(c);
        for (int r = firstRow; r <= lastRow; ++r)
            wanted =
                std::max(wanted, MessagesGrd->sizeHintForIndex(Monitor.model().index(r, c)).width() + grid);
        wanted = std::min(wanted, MaxFittedWidth);
        // A column is only ever widened, never narrowed, so widths fitted to earlier batches stay.
        if (wanted > header->sectionSize(c))
            header->resizeSection(c, wanted);
    }
}

MonitorLayout::Layout TMonitorFrm::layout() const {
    MonitorLayout::Layout layout;
    layout.width = width();
    layout.height = height();
    // Only StoredColumns widths are saved; restoreLayout discards a list of any other length.
    for (int c = 0; c < MonitorLayout::StoredColumns; ++c)
        layout.columns.append(MessagesGrd->horizontalHeader()->sectionSize(c));
    return layout;
}

void TMonitorFrm::restoreLayout(const MonitorLayout::Layout& layout) {
    if (layout.width > 0 && layout.height > 0)
        resize(layout.width, layout.height);
    if (layout.columns.size() != MonitorLayout::StoredColumns)
        return;
    // The widths the grid had when the last run ended; a column still grows
    // when a row needs more, unless the user sizes it in this run.
    const QScopedValueRollback fitting(Fitting, true);
    for (int c = 0; c < MonitorLayout::StoredColumns; ++c)
        MessagesGrd->horizontalHeader()->resizeSection(c, layout.columns[c]);
}

void TMonitorFrm::showNewestRow() {
    MessagesGrd->selectRow(Monitor.model().rowCount() - 1);
}

void TMonitorFrm::MessagesGrdSelectCell(int row) {
    // row is -1 after a header click or with no current row, and it may lie beyond the rows after
    // a clear; either case empties the edit.
    FullMessageEdt->setText(row >= 0 && row < Monitor.model().rowCount() ? Monitor.model().fullLine(row)
                                                                         : QString());
    FullMessageEdt->setCursorPosition(0); // the addresses first, where a long line begins
}

void TMonitorFrm::ClearBtnClick() {
    Monitor.model().clear();
    FullMessageEdt->clear();
}

void TMonitorFrm::ExportBtnClick() {
    MessageBoxPrompts prompts(this);
    CheckedSaveDialog SaveDlg(this, MonitorExport::Filter, MonitorExport::DefaultExtension, prompts);
    SaveDlg.setWindowTitle(MonitorExport::DialogTitle);
    // A cancelled dialog or an empty file name exports nothing.
    if (SaveDlg.exec() != QDialog::Accepted || SaveDlg.chosenFile().isEmpty())
        return;
    // write returns an error text only on failure, and that text is shown to the user.
    if (const auto error = MonitorExport::write(Monitor.model(), SaveDlg.chosenFile()))
        showError(*error);
}

void TMonitorFrm::SendBtnClick() {
    // The dialog then preselects nothing.
    workspace().project().setCurrentCmd2Exec(QString());
    TSendFrm& send = sendFrm();
    send.show();
    send.raise();
    send.activateWindow();
}
