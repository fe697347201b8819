#pragma once

#include "editor/download/DefinitionDownload.h"
#include "widgets/OverrideCursor.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The "Devices" page of the settings dialog: the repository addresses, the
// check list of the archives they offer, the progress of a download, and the
// one button that drives them through its three states (0 fetch the lists,
// 1 download the ticked archives or dismiss the list, 2 cancel).
//
// The work runs on the event loop, so the window stays usable: while lists
// are fetched the button waits for them. A click during a download returns
// the page to state 0 at once; the archive under way still finishes and is
// unpacked, no further one is fetched, and the walk then ends as a complete
// one does. Until it has ended the button stays disabled, so that no list
// is fetched (and ticked against the folder) while that archive is placed.
class DevicesDownloadPage : public QWidget {
    Q_OBJECT
public:
    enum ButtonState { FetchLists = 0, DownloadOrDismiss = 1, CancelDownload = 2 };

    explicit DevicesDownloadPage(QWidget* parent = nullptr);

    void setDevicesDir(const QString& dir) { DevicesDir = dir; }
    void setTimings(const DownloadTimings& timings) { Download.setTimings(timings); }

    // The repository addresses, one per line; the settings dialog loads and
    // stores them.
    QPlainTextEdit* reposMem() const { return ReposMem; }
    // The state number, kept in the button's tag.
    int state() const;
    bool isWorking() const { return !Download.isIdle(); }

    void DownloadBtnClick();

    // URLs of the archives, parallel to DevicesLst.
    QStringList NewDevicesList;

signals:
    // A download walk placed these files in the devices folder.
    void definitionsDownloaded(const QStringList& files);

private:
    void setState(int state);
    void showReposMem();
    void onListsFetched(const ListsOutcome& outcome);
    void onArchiveStarted(int position);
    void onWalkFinished(const WalkOutcome& outcome);
    void showMessage(bool error, const QString& text, const QString& details = {});

    QLabel* ReposLbl;
    QPlainTextEdit* ReposMem;
    QListWidget* DevicesLst;
    QPlainTextEdit* ProgressMem;
    QPushButton* DownloadBtn;

    DefinitionDownload Download;
    QString DevicesDir;
    std::optional<OverrideCursor> Cursor;
    std::vector<int> WalkRows; // the DevicesLst rows the download walk fetches, in order
};
