#include "editor/download/DefinitionDownload.h"

#include "editor/download/ArchiveExtractor.h"
#include "editor/download/RepositoryList.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

DefinitionDownload::DefinitionDownload(QObject* parent)
    : QObject(parent) {}

DefinitionDownload::~DefinitionDownload() {
    delete Fetch.data();
    if (Unpacker) {
        Unpacker->disconnect(this);
        Unpacker->wait();
    }
}

void DefinitionDownload::startFetch(const QString& url, qint64 maxBytes,
                                    void (DefinitionDownload::*then)(const FetchResult&)) {
    Fetch = new HttpFetch(Network, Timings, this);
    connect(Fetch, &HttpFetch::done, this, then);
    Fetch->start(QUrl(url), maxBytes);
}

bool DefinitionDownload::fetchLists(const QStringList& repositories, const QString& devicesDir) {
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
    startFetch(Repositories[Position], MaxListBytes, &DefinitionDownload::onList);
}

void DefinitionDownload::onList(const FetchResult& result) {
    Fetch->deleteLater();
    if (!result.ok()) {
        Lists.Failures.append(Repositories[Position] + QStringLiteral(": ") + result.Error);
    } else {
        const QDir folder(DevicesDir);
        for (const RepositoryEntry& entry : parseRepositoryList(result.Body)) {
            if (!entry.isListed())
                continue;
            const bool exists = QFileInfo::exists(folder.filePath(entry.Name + QStringLiteral(".ini")));
            Lists.Entries.push_back({entry.listText(), entry.Url, !exists});
        }
    }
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
    StopRequested = false;
    nextArchive();
    return true;
}

void DefinitionDownload::nextArchive() {
    if (Position >= Archives.size()) {
        endWalk();
        return;
    }
    if (StopRequested) {
        Walk.Stopped = true;
        endWalk();
        return;
    }
    emit archiveStarted(Position);
    startFetch(Archives[Position], MaxArchiveBytes, &DefinitionDownload::onArchive);
}

void DefinitionDownload::onArchive(const FetchResult& result) {
    Fetch->deleteLater();
    if (!result.ok()) {
        Walk.FailedAt = Position;
        Walk.Error = result.Error;
        endWalk();
        return;
    }
    // Unpacking a large archive takes a moment: the window stays usable.
    Unpacked = std::make_shared<ExtractResult>();
    Unpacker.reset(QThread::create([archive = result.Body, dir = DevicesDir, limits = Limits,
                                    out = Unpacked] { *out = extractArchive(archive, dir, limits); }));
    connect(Unpacker.get(), &QThread::finished, this, &DefinitionDownload::onUnpacked);
    Unpacker->start();
}

void DefinitionDownload::onUnpacked() {
    Unpacker->wait(); // finished comes just before the thread's very end
    Unpacker.reset();
    const ExtractResult result = *Unpacked;
    Unpacked.reset();
    Walk.Written += result.Written;
    if (!result.ok()) {
        Walk.FailedAt = Position;
        Walk.Error = result.Error;
        endWalk();
        return;
    }
    ++Walk.Downloaded;
    ++Position;
    nextArchive();
}

void DefinitionDownload::endWalk() {
    Current = State::Idle;
    Archives.clear();
    const WalkOutcome outcome = Walk;
    emit walkFinished(outcome);
}
