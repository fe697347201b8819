/*
 * Drives two asynchronous walks, one at a time: fetching repository lists in order and collecting
 * their entries, and downloading archives in order. Each archive is stored in a hidden temporary
 * file and unpacked on a worker thread. Current, Position and the walk's outcome hold the shared
 * state. Each step starts through startFetch, whose done signal calls onList or onArchive, which
 * then advances Position. A walk ends by returning to Idle and emitting listsFetched or
 * walkFinished; a failure or a cancel ends a download walk after the archive under way.
 */
#include "editor/download/DefinitionDownload.h"

#include "editor/download/ArchiveExtractor.h"
#include "editor/download/RepositoryList.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

DefinitionDownload::DefinitionDownload(QObject* parent)
    : QObject(parent) {}

DefinitionDownload::~DefinitionDownload() {
    // The fetch is deleted at once rather than later, so its done signal cannot reach this object
    // while it is being destroyed.
    delete Fetch.data();
    if (Unpacker) {
        // Disconnecting keeps finished from calling onUnpacked here. The stop flag makes the
        // extractor end early, and wait blocks until the thread has ended.
        Unpacker->disconnect(this);
        StopUnpacking->store(true);
        Unpacker->wait();
    }
}

void DefinitionDownload::startFetch(const QString& url, qint64 maxBytes, std::chrono::milliseconds deadline,
                                    QIODevice* sink, void (DefinitionDownload::*then)(const FetchResult&)) {
    Fetch = new HttpFetch(Network, Timings, this);
    connect(Fetch, &HttpFetch::done, this, then);
    Fetch->start(QUrl(url), maxBytes, deadline, sink);
}

void DefinitionDownload::dropFetch() {
    // deleteLater is used because this runs from within the fetch's own done signal.
    if (Fetch)
        Fetch->deleteLater();
    Fetch.clear();
}

bool DefinitionDownload::fetchLists(const QStringList& repositories, const QString& devicesDir) {
    // A request made while a walk runs is refused with false.
    if (!isIdle())
        return false;
    Current = State::FetchingLists;
    DevicesDir = devicesDir;
    Repositories.clear();
    for (const QString& line : repositories) {
        if (!line.trimmed().isEmpty())
            Repositories.append(line.trimmed());
    }
    Lists = {};
    Position = 0;
    nextList();
    return true;
}

void DefinitionDownload::nextList() {
    if (Position >= Repositories.size()) {
        Current = State::Idle;
        emit listsFetched(Lists);
        return;
    }
    // A list is small: it is kept in memory.
    startFetch(Repositories[Position], MaxListBytes, Timings.ListDeadline, nullptr,
               &DefinitionDownload::onList);
}

void DefinitionDownload::onList(const FetchResult& result) {
    dropFetch();
    if (!result.ok()) {
        Lists.Failures.append(Repositories[Position] + QStringLiteral(": ") + result.Error);
    } else {
        const QDir folder(DevicesDir);
        for (const RepositoryEntry& entry : parseRepositoryList(result.Body)) {
            if (!entry.isListed())
                continue;
            // The last field is true when no "<name>.ini" exists in the devices folder yet.
            const bool exists = QFileInfo::exists(folder.filePath(entry.Name + QStringLiteral(".ini")));
            Lists.Entries.push_back({entry.listText(), entry.Url, !exists});
        }
    }
    // A failed list is recorded, and the walk goes on with the next repository.
    ++Position;
    nextList();
}

bool DefinitionDownload::downloadArchives(const QStringList& urls, const QString& devicesDir) {
    if (!isIdle())
        return false;
    Current = State::Downloading;
    DevicesDir = devicesDir;
    Archives = urls;
    Walk = {};
    Position = 0;
    nextArchive();
    return true;
}

void DefinitionDownload::nextArchive() {
    if (Position >= Archives.size()) {
        endWalk();
        return;
    }
    emit archiveStarted(Position);
    // Hidden once it has a name, so that no listing of the folder offers it;
    // removed with the object.
    ArchiveFile =
        std::make_unique<QTemporaryFile>(QDir(DevicesDir).filePath(QStringLiteral(".download-XXXXXX.part")));
    if (!ArchiveFile->open()) {
        Walk.FailedAt = Position;
        Walk.Error = QStringLiteral("the download cannot be stored (%1)").arg(ArchiveFile->errorString());
        ArchiveFile.reset();
        // The walk ends through a zero timer, so when the first archive fails, walkFinished comes
        // after downloadArchives has returned to its caller.
        endWalkLater();
        return;
    }
    startFetch(Archives[Position], Limits.MaxArchiveSize, Timings.ArchiveDeadline, ArchiveFile.get(),
               &DefinitionDownload::onArchive);
}

void DefinitionDownload::onArchive(const FetchResult& result) {
    dropFetch();
    QString error = result.Error;
    // Written data is flushed here, because the worker reopens the archive by its file name.
    if (error.isEmpty() && !ArchiveFile->flush())
        error = QStringLiteral("the download cannot be stored (%1)").arg(ArchiveFile->errorString());
    if (!error.isEmpty()) {
        ArchiveFile.reset();
        Walk.FailedAt = Position;
        Walk.Error = error;
        endWalk();
        return;
    }
    // Unpacking a large archive takes a moment: the window stays usable.
    Unpacked = std::make_shared<ExtractResult>();
    StopUnpacking = std::make_shared<std::atomic<bool>>(false);
    // The thread captures copies and shared pointers only, so the result and the stop flag stay
    // valid for it whatever happens to this object.
    Unpacker.reset(QThread::create(
        [archive = ArchiveFile->fileName(), dir = DevicesDir, limits = Limits, out = Unpacked,
         stop = StopUnpacking] { *out = extractArchiveFile(archive, dir, limits, stop.get()); }));
    connect(Unpacker.get(), &QThread::finished, this, &DefinitionDownload::onUnpacked);
    Unpacker->start();
}

void DefinitionDownload::onUnpacked() {
    Unpacker->wait(); // finished comes just before the thread's very end
    Unpacker.reset();
    ArchiveFile.reset();
    const ExtractResult result = *Unpacked;
    Unpacked.reset();
    // File names are kept even from a failed archive, since a failing commit may already have
    // placed some files.
    Walk.Written += result.Written;
    if (result.ok())
        ++Walk.Downloaded;
    if (!result.ok()) {
        Walk.FailedAt = Position;
        Walk.Error = result.Error;
        endWalk();
        return;
    }
    // A cancel takes effect only after the current archive succeeds; a failure has already ended
    // the walk above.
    if (Walk.Stopped) {
        endWalk();
        return;
    }
    ++Position;
    nextArchive();
}

void DefinitionDownload::cancel() {
    // The archive under way finishes; its end (onUnpacked, or a failure)
    // ends the walk instead of starting the next one.
    if (Current == State::Downloading)
        Walk.Stopped = true;
}

void DefinitionDownload::endWalkLater() {
    QTimer::singleShot(0, this, &DefinitionDownload::endWalk);
}

void DefinitionDownload::endWalk() {
    Current = State::Idle;
    Archives.clear();
    // Current is Idle before the emit, so a connected slot may start a new walk; the copy keeps
    // the outcome it receives from being reset by that walk.
    const WalkOutcome outcome = Walk;
    emit walkFinished(outcome);
}
