#pragma once

#include "editor/download/DownloadTimings.h"
#include "editor/download/HttpFetch.h"
#include "editor/download/ZipLimits.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class QTemporaryFile;
class QThread;
struct ExtractResult;

// An archive that the repository lists offer.
struct ListedArchive {
    QString Text; // "Name  [SizeKBKB]"
    QString Url;
    bool Ticked = false; // the devices folder holds no definition of that name yet
};

struct ListsOutcome {
    std::vector<ListedArchive> Entries; // every repository in order, each list in order
    QStringList Failures;               // "address: cause" for each repository that could not be read
};

struct WalkOutcome {
    int Downloaded = 0;   // archives fetched and unpacked
    QStringList Written;  // file names placed in the devices folder
    int FailedAt = -1;    // position of the archive that ended the walk, -1 when none did
    QString Error;        // its cause
    bool Stopped = false; // a cancel was seen: no archive after the one under way was fetched
};

// The definition download's two walks, driven by replies on the owning
// thread's event loop (the GUI thread): fetching the repository lists, and
// fetching and unpacking the chosen archives one after the other.
//
// An archive is written, as it arrives, into a temporary file in the devices
// folder (without a name until it is unpacked, where the system allows, so
// that a program killed meanwhile leaves nothing behind; hidden otherwise),
// which is unpacked from there and removed afterwards: a large body never
// stands whole in memory. Each request has a deadline of its own
// (`DownloadTimings`), so a server that trickles cannot hold the walk.
//
// Threading: every call and every signal is on the owning thread; only the
// unpacking of an archive runs on a short-lived worker thread, whose result
// comes back through its finished signal. At most one walk runs at a time:
// a start while one runs is refused, also while a cancelled walk finishes
// its last archive. Destroying the object drops a request under way and
// stops and waits for an unpacking.
class DefinitionDownload : public QObject {
    Q_OBJECT
public:
    // A repository list is a few lines per device type.
    static constexpr qint64 MaxListBytes = 1024 * 1024;

    enum class State { Idle, FetchingLists, Downloading };

    explicit DefinitionDownload(QObject* parent = nullptr);
    ~DefinitionDownload() override;

    void setTimings(const DownloadTimings& timings) { Timings = timings; }
    void setLimits(const ZipLimits& limits) { Limits = limits; }
    State state() const { return Current; }
    bool isIdle() const { return Current == State::Idle; }

    // Fetches the list of every non-blank line, in order; `listsFetched`
    // follows. A repository that cannot be read adds nothing but a failure
    // line. False (and nothing happens) while a walk runs.
    bool fetchLists(const QStringList& repositories, const QString& devicesDir);
    // Fetches and unpacks the archives in order into the devices folder;
    // `walkFinished` follows. The first archive that fails ends the walk;
    // what was unpacked before it stays. False while a walk runs.
    bool downloadArchives(const QStringList& urls, const QString& devicesDir);
    // Fetches no archive after the one under way. That one is downloaded,
    // within its bounds, and unpacked exactly as any other, so that it is
    // placed whole or, when it fails, not at all; the walk then ends, as a
    // stopped one, with what it placed (or with the failure of that archive).
    void cancel();

signals:
    void listsFetched(const ListsOutcome& outcome);
    void archiveStarted(int position);
    void walkFinished(const WalkOutcome& outcome);

private:
    // The next request; `then` receives its result.
    void startFetch(const QString& url, qint64 maxBytes, std::chrono::milliseconds deadline, QIODevice* sink,
                    void (DefinitionDownload::*then)(const FetchResult&));
    // The request that has just reported, dropped once it has returned.
    void dropFetch();
    void nextList();
    void onList(const FetchResult& result);
    void nextArchive();
    void onArchive(const FetchResult& result);
    void onUnpacked();
    void endWalk();
    // The walk ends with the outcome so far, from the event loop.
    void endWalkLater();

    QNetworkAccessManager Network;
    DownloadTimings Timings;
    ZipLimits Limits;
    State Current = State::Idle;
    QString DevicesDir;
    QPointer<HttpFetch> Fetch;
    int Position = 0;

    QStringList Repositories;
    ListsOutcome Lists;

    QStringList Archives;
    WalkOutcome Walk;
    std::unique_ptr<QTemporaryFile> ArchiveFile; // the archive under way
    std::unique_ptr<QThread> Unpacker;
    std::shared_ptr<ExtractResult> Unpacked;
    std::shared_ptr<std::atomic<bool>> StopUnpacking;
};
