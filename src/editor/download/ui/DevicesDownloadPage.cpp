/*
 * Drives the devices download page through one button whose state number is stored as a property
 * on the button itself and picks the caption and hint from a table. A click in state 0 sends the
 * repository lines to the DefinitionDownload member. Its listsFetched signal fills the check list
 * and the parallel URL list, then moves the page to state 1. A click in state 1 gathers the ticked
 * rows into WalkRows and their URLs in the same order, so the positions reported back by the walk
 * map to list rows. A cancel or walkFinished returns the page to state 0, and messages open
 * without a nested event loop.
 */
#include "editor/download/ui/DevicesDownloadPage.h"

#include "editor/download/DownloadText.h"
#include "editor/download/RepositoryList.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// state() and setState read and write this property on DownloadBtn, so the button itself carries
// the page's state.
const char* const StateProperty = "tag";

struct StateText {
    const char* caption;
    const char* hint;
};
// Indexed by ButtonState, so the rows must stay in the enum's order: setState(2) takes the third
// row, the cancel caption.
constexpr StateText StateTexts[] = {
    {"Download Devices List", "Click to start downloading devices list."},
    {"Download Devices / Dismiss",
     "Click to start downloading devices data files. Deselect all and click to dismiss."},
    {"Cancel Download", "Click to cancel downloading devices data files."},
};

// The area that the three lists share, one at a time (at 96 pixels per inch).
constexpr QSize ListArea(286, 104);

// Sets a new widget's object name and tooltip in one call and returns the widget, so the call can
// wrap the new expression in the member's assignment.
template <typename W> W* named(W* widget, const char* name, const char* hint) {
    widget->setObjectName(QLatin1String(name));
    widget->setToolTip(QString::fromUtf8(hint));
    return widget;
}

// The type name of a check-list entry, for messages.
QString entryName(const QString& listText) {
    // Cuts the text at the first space-bracket pair: "Relay [v2]" gives "Relay". Text with no " ["
    // is only trimmed.
    const qsizetype bracket = listText.indexOf(QStringLiteral(" ["));
    return (bracket < 0 ? listText : listText.left(bracket)).trimmed();
}

} // namespace

// All three lists are built here, but only ReposMem starts visible; the check list and the
// progress box take its place later.
DevicesDownloadPage::DevicesDownloadPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("DevicesDownloadPage"));
    ReposMem = named(new QPlainTextEdit(this), "ReposMem",
                     "Add the URLs that is provided by devices manufacturers here to download data.");
    ReposMem->setLineWrapMode(QPlainTextEdit::NoWrap);
    ReposMem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ReposMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ReposLbl = new QLabel(QStringLiteral("Download New Devices Data from:"), this);
    ReposLbl->setObjectName(QStringLiteral("ReposLbl"));
    ReposLbl->setBuddy(ReposMem);
    DevicesLst = named(new QListWidget(this), "DevicesLst", "Check the devices you want to download files.");
    DevicesLst->setAccessibleName(QStringLiteral("Devices to download"));
    DevicesLst->hide();
    ProgressMem = named(new QPlainTextEdit(this), "ProgressMem", "Downloading device files.");
    ProgressMem->setAccessibleName(QStringLiteral("Download progress"));
    ProgressMem->setReadOnly(true);
    ProgressMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ProgressMem->hide();
    DownloadBtn = new QPushButton(this);
    DownloadBtn->setObjectName(QStringLiteral("DownloadBtn"));
    // Sets the tag, caption and tooltip from StateTexts[0] before the click handler is connected.
    setState(FetchLists);
    connect(DownloadBtn, &QPushButton::clicked, this, &DevicesDownloadPage::DownloadBtnClick);

    connect(&Download, &DefinitionDownload::listsFetched, this, &DevicesDownloadPage::onListsFetched);
    connect(&Download, &DefinitionDownload::archiveStarted, this, &DevicesDownloadPage::onArchiveStarted);
    connect(&Download, &DefinitionDownload::walkFinished, this, &DevicesDownloadPage::onWalkFinished);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ReposLbl);
    for (QWidget* list : {static_cast<QWidget*>(ReposMem), static_cast<QWidget*>(DevicesLst),
                          static_cast<QWidget*>(ProgressMem)}) {
        // The lists share one fixed size, so hiding one and showing another leaves the button
        // where it was.
        list->setFixedSize(ListArea);
        layout->addWidget(list);
    }
    layout->addWidget(DownloadBtn, 0, Qt::AlignRight);
    layout->addStretch();
}

// Reads back the tag written by setState; a property that was never set converts to 0, FetchLists.
int DevicesDownloadPage::state() const {
    return DownloadBtn->property(StateProperty).toInt();
}

// state must be 0, 1 or 2, because it indexes StateTexts without a check.
void DevicesDownloadPage::setState(int state) {
    DownloadBtn->setProperty(StateProperty, state);
    DownloadBtn->setText(QString::fromUtf8(StateTexts[state].caption));
    DownloadBtn->setToolTip(QString::fromUtf8(StateTexts[state].hint));
}

void DevicesDownloadPage::showReposMem() {
    DevicesLst->hide();
    ProgressMem->hide();
    ReposMem->show();
}

void DevicesDownloadPage::DownloadBtnClick() {
    switch (state()) {
    case FetchLists:
        // A walk left running after a cancel keeps the download object busy, so a click now does
        // nothing rather than start a fetch beside it.
        if (!Download.isIdle())
            return;
        Cursor.emplace(Qt::WaitCursor);
        // The list and its URLs are emptied together so that their rows stay parallel.
        DevicesLst->clear();
        NewDevicesList.clear();
        // The button waits for the lists; the addresses stay as they are.
        DownloadBtn->setEnabled(false);
        ReposMem->setReadOnly(true);
        // Each line of the box is passed as it stands, empty lines included, together with the
        // devices folder.
        Download.fetchLists(ReposMem->toPlainText().split(QLatin1Char('\n')), DevicesDir);
        break;
    case DownloadOrDismiss: {
        Cursor.emplace(Qt::BusyCursor);
        ProgressMem->clear();
        DevicesLst->hide();
        ProgressMem->show();
        // The state becomes CancelDownload before the walk starts, so a click during it cancels,
        // and onWalkFinished can tell a walk that ran to its end.
        setState(CancelDownload);
        WalkRows.clear();
        QStringList urls;
        // WalkRows and urls grow together, so walk position i is list row WalkRows[i]. Ticking
        // rows 0 and 3 of five gives WalkRows {0, 3}, and position 1 names row 3.
        for (int row = 0; row < DevicesLst->count(); ++row) {
            if (DevicesLst->item(row)->checkState() == Qt::Checked) {
                WalkRows.push_back(row);
                // value gives an empty string instead of failing if the URL list is shorter than
                // the check list.
                urls.append(NewDevicesList.value(row));
            }
        }
        Download.downloadArchives(urls, DevicesDir);
        break;
    }
    case CancelDownload:
        // The archive under way finishes; until the walk has ended the
        // button cannot start anything.
        Download.cancel();
        showReposMem();
        setState(FetchLists);
        // Enabled only if the walk has already ended; otherwise onWalkFinished enables it later.
        DownloadBtn->setEnabled(Download.isIdle());
        Cursor.reset();
        break;
    }
}

void DevicesDownloadPage::onListsFetched(const ListsOutcome& outcome) {
    // The click disabled the button and locked the addresses, so both are restored whatever the
    // outcome.
    Cursor.reset();
    DownloadBtn->setEnabled(true);
    ReposMem->setReadOnly(false);
    // No entries at all counts as a failure, even if some repositories answered; the failures go
    // to the message's details, one per line.
    if (outcome.Entries.empty()) {
        showMessage(true, DownloadMessages::ConnectionFailed, outcome.Failures.join(QLatin1Char('\n')));
        return;
    }
    for (const ListedArchive& entry : outcome.Entries) {
        auto* item = new QListWidgetItem(entry.Text, DevicesLst);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Ticked ? Qt::Checked : Qt::Unchecked);
        // Appended in the same order as the item, which keeps NewDevicesList parallel to
        // DevicesLst.
        NewDevicesList.append(entry.Url);
    }
    ReposMem->hide();
    DevicesLst->show();
    setState(DownloadOrDismiss);
}

void DevicesDownloadPage::onArchiveStarted(int position) {
    // position indexes this walk's ticked rows, not the list; at throws if it is out of range.
    const QListWidgetItem* item = DevicesLst->item(WalkRows.at(std::size_t(position)));
    ProgressMem->appendPlainText(downloadingLine(item->text()));
}

void DevicesDownloadPage::onWalkFinished(const WalkOutcome& outcome) {
    // Whatever reached the folder is offered, also when a later archive failed.
    if (!outcome.Written.isEmpty())
        emit definitionsDownloaded(outcome.Written);
    // A walk that ran to its end still shows CancelDownload, while a cancelled one was already
    // switched to state 0 in DownloadBtnClick.
    if (state() == CancelDownload) {
        showReposMem();
        setState(FetchLists);
    }
    DownloadBtn->setEnabled(true);
    Cursor.reset();
    if (!outcome.Error.isEmpty()) {
        // FailedAt is a walk position, mapped through WalkRows to the row whose text names the
        // archive.
        const QListWidgetItem* item = DevicesLst->item(WalkRows.at(std::size_t(outcome.FailedAt)));
        showMessage(true,
                    QStringLiteral("Could not download %1: %2.").arg(entryName(item->text()), outcome.Error));
    } else if (outcome.Downloaded > 0) {
        showMessage(false, DownloadMessages::DownloadsCompleted);
    }
}

void DevicesDownloadPage::showMessage(bool error, const QString& text, const QString& details) {
    // Parented to the window and deleted when closed, so nothing here keeps the box.
    auto* box = new QMessageBox(error ? QMessageBox::Critical : QMessageBox::Information,
                                QStringLiteral("Ovira"), text, QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("DownloadMsg"));
    box->setDetailedText(details);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Not a nested event loop: the walk's replies keep flowing meanwhile.
    box->open();
}
