// Unpacking a downloaded archive of device definitions: 125, 250 and 500
// definitions, each a 3 KB definition and a 100 KB icon (about 50 MB for
// 500), against bsdtar unpacking the same archive file, a fresh process for
// every run. Ours reads the archive file (a download lands in one), checks
// it whole, then places every file through a temporary file.
#include "editor/download/ArchiveExtractor.h"

#include "../tests/support/ZipBuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr qsizetype IconBytes = 100 * 1024;

QByteArray definitionText(int i) {
    QByteArray text = "[General]\nPartID=Bench " + QByteArray::number(i) + "\nEEPROMSize=512\n[Properties]\n";
    for (int p = 0; text.size() < 3000; ++p)
        text += "Prp" + QByteArray::number(p) + "Name=Property number " + QByteArray::number(p) +
                " of device " + QByteArray::number(i) + "\n";
    return text;
}

// Icons are already packed: random bytes after a PNG signature stand for them.
QByteArray iconBytes(QRandomGenerator& random) {
    QByteArray icon(IconBytes, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(icon.data()), icon.size() / 4);
    icon.replace(0, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
    return icon;
}

struct ArchiveFile {
    QTemporaryDir dir;
    QString path;
    qint64 bytes = 0;
};

// The archive of `definitions` definitions, written once per size.
const ArchiveFile& archiveOf(int definitions) {
    static std::map<int, std::unique_ptr<ArchiveFile>> made;
    auto& slot = made[definitions];
    if (!slot) {
        slot = std::make_unique<ArchiveFile>();
        QRandomGenerator random(42);
        ZipBuilder zip;
        for (int i = 0; i < definitions; ++i) {
            const QString name = QStringLiteral("Bench%1").arg(i, 4, 10, QLatin1Char('0'));
            zip.file(name + QStringLiteral(".ini"), definitionText(i));
            zip.file(name + QStringLiteral(".png"), iconBytes(random));
        }
        const QByteArray bytes = zip.bytes();
        slot->path = slot->dir.filePath(QStringLiteral("definitions.zip"));
        QFile file(slot->path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        slot->bytes = bytes.size();
    }
    return *slot;
}

// Every definition and icon arrived whole.
bool unpackedWhole(const QString& dir, int definitions) {
    const QDir folder(dir);
    if (folder.entryList(QDir::Files | QDir::Hidden).size() != 2 * definitions)
        return false;
    return QFileInfo(folder.filePath(QStringLiteral("Bench0000.png"))).size() == IconBytes &&
           QFileInfo(
               folder.filePath(QStringLiteral("Bench%1.ini").arg(definitions - 1, 4, 10, QLatin1Char('0'))))
                   .size() >= 3000;
}

// Our unpacking of the archive file into `dir`, as the program unpacks a
// downloaded one; the seconds it took, or a negative number when it failed.
double unpackOurs(const ArchiveFile& archive, const QString& dir) {
    QElapsedTimer clock;
    clock.start();
    const ExtractResult result = extractArchiveFile(archive.path, dir);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return result.ok() ? seconds : -1;
}

double unpackBsdtar(const ArchiveFile& archive, const QString& dir) {
    QElapsedTimer clock;
    clock.start();
    QProcess bsdtar;
    bsdtar.start(QStringLiteral("bsdtar"), {QStringLiteral("-xf"), archive.path, QStringLiteral("-C"), dir});
    const bool ok = bsdtar.waitForFinished(120000) && bsdtar.exitStatus() == QProcess::NormalExit &&
                    bsdtar.exitCode() == 0;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return ok ? seconds : -1;
}

using Unpacker = double (*)(const ArchiveFile&, const QString&);

// One size, one unpacker, a fresh empty folder for every run.
void runUnpack(benchmark::State& state, Unpacker unpack) {
    const int definitions = int(state.range(0));
    if (QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty()) {
        state.SkipWithError("bsdtar is missing (scripts/install-deps installs libarchive-tools)");
        return;
    }
    const ArchiveFile& archive = archiveOf(definitions);
    for (auto _ : state) {
        QTemporaryDir target;
        const double seconds = unpack(archive, target.path());
        if (seconds < 0 || !unpackedWhole(target.path(), definitions)) {
            state.SkipWithError("the archive was not unpacked whole");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetComplexityN(definitions);
    state.SetBytesProcessed(state.iterations() * archive.bytes);
}

void BM_UnpackDefinitions(benchmark::State& state) {
    runUnpack(state, unpackOurs);
}
BENCHMARK(BM_UnpackDefinitions)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_BsdtarUnpack(benchmark::State& state) {
    runUnpack(state, unpackBsdtar);
}
BENCHMARK(BM_BsdtarUnpack)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Both on the 500-definition archive in one run, turn about, each into a
// fresh folder: `ratio` is our total time over bsdtar's (the target is at
// most 1.5), `first_ratio` the same for the very first unpacking of this
// process, before anything is warm.
void BM_UnpackAgainstBsdtar(benchmark::State& state) {
    if (QStandardPaths::findExecutable(QStringLiteral("bsdtar")).isEmpty()) {
        state.SkipWithError("bsdtar is missing (scripts/install-deps installs libarchive-tools)");
        return;
    }
    const int definitions = int(state.range(0));
    const ArchiveFile& archive = archiveOf(definitions);
    double ours = 0, theirs = 0, firstOurs = -1, firstTheirs = -1;
    bool oursFirst = true;
    for (auto _ : state) {
        QTemporaryDir forOurs, forBsdtar;
        double a = 0, b = 0;
        if (oursFirst) {
            a = unpackOurs(archive, forOurs.path());
            b = unpackBsdtar(archive, forBsdtar.path());
        } else {
            b = unpackBsdtar(archive, forBsdtar.path());
            a = unpackOurs(archive, forOurs.path());
        }
        oursFirst = !oursFirst;
        if (a < 0 || b < 0 || !unpackedWhole(forOurs.path(), definitions) ||
            !unpackedWhole(forBsdtar.path(), definitions)) {
            state.SkipWithError("the archive was not unpacked whole");
            return;
        }
        if (firstOurs < 0) {
            firstOurs = a;
            firstTheirs = b;
        }
        ours += a;
        theirs += b;
        state.SetIterationTime(a);
    }
    state.counters["ours_ms"] = 1000 * ours / double(state.iterations());
    state.counters["bsdtar_ms"] = 1000 * theirs / double(state.iterations());
    state.counters["ratio"] = ours / theirs;
    state.counters["first_ratio"] = firstOurs / firstTheirs;
    state.counters["archive_MB"] = double(archive.bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_UnpackAgainstBsdtar)->Arg(500)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
