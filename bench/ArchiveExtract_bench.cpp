// Unpacking a downloaded archive of device definitions: 125, 250 and 500
// definitions, each a 3 KB definition and a 100 KB icon (about 50 MB for
// 500). Ours reads the archive file (a download lands in one), checks it
// whole, then places every file through a temporary file.
// BM_UnpackDefinitions times it in this process at each size (it grows
// linearly); BM_UnpackAgainstBsdtar sets it beside bsdtar as whole processes
// on both sides (ovira-bench-unpack unpacks the file as the program does),
// each into a new folder, turn about: at most 1.2 times bsdtar.
#include "BenchTable.h"
#include "Median.h"
#include "PeerProcess.h"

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
#include <vector>

namespace {

constexpr qsizetype IconBytes = 100 * 1024;
constexpr double Target = 1.2;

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

// One size, a fresh empty folder for every run.
void BM_UnpackDefinitions(benchmark::State& state) {
    const int definitions = int(state.range(0));
    const ArchiveFile& archive = archiveOf(definitions);
    for (auto _ : state) {
        QTemporaryDir target;
        const double seconds = unpackOurs(archive, target.path());
        if (seconds < 0 || !unpackedWhole(target.path(), definitions)) {
            state.SkipWithError("the archive was not unpacked whole");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetComplexityN(definitions);
    state.SetBytesProcessed(state.iterations() * archive.bytes);
}
BENCHMARK(BM_UnpackDefinitions)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A whole process, timed from just before it starts to its end; negative
// when it failed.
double wholeProcess(const QString& program, const QStringList& arguments) {
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(program, arguments);
    const bool ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
                    process.exitCode() == 0;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return ok ? seconds : -1;
}

void BM_UnpackAgainstBsdtar(benchmark::State& state) {
    const QString bsdtar = QStandardPaths::findExecutable(QStringLiteral("bsdtar"));
    if (bsdtar.isEmpty()) {
        state.SkipWithError("bsdtar is missing (scripts/install-deps installs libarchive-tools)");
        return;
    }
    const int definitions = int(state.range(0));
    const ArchiveFile& archive = archiveOf(definitions);
    const QString ours = helperProgram("ovira-bench-unpack");
    std::vector<double> oursS, theirsS;
    bool oursFirst = true;
    for (auto _ : state) {
        QTemporaryDir forOurs, forBsdtar;
        auto runOurs = [&] {
            return wholeProcess(ours, {archive.path, forOurs.path()});
        };
        auto runTheirs = [&] {
            return wholeProcess(
                bsdtar, {QStringLiteral("-xf"), archive.path, QStringLiteral("-C"), forBsdtar.path()});
        };
        double a = 0, b = 0;
        if (oursFirst) {
            a = runOurs();
            b = runTheirs();
        } else {
            b = runTheirs();
            a = runOurs();
        }
        oursFirst = !oursFirst;
        if (a < 0 || b < 0 || !unpackedWhole(forOurs.path(), definitions) ||
            !unpackedWhole(forBsdtar.path(), definitions)) {
            state.SkipWithError("the archive was not unpacked whole");
            return;
        }
        oursS.push_back(a);
        theirsS.push_back(b);
        state.SetIterationTime(a);
    }
    const double a = median(oursS), b = median(theirsS);
    state.counters["ours_ms"] = 1000 * a;
    state.counters["bsdtar_ms"] = 1000 * b;
    state.counters["ratio"] = a / b;
    state.counters["archive_MB"] = double(archive.bytes) / (1024.0 * 1024.0);
    BenchTable::add(BenchTable::compare(
        QStringLiteral("unpacking %1 definitions (%2), whole process")
            .arg(definitions)
            .arg(BenchTable::figure(double(archive.bytes) / 1e6, QStringLiteral("MB"))),
        1000 * a, 1000 * b, QStringLiteral("ms"), QStringLiteral("bsdtar, whole process"), Target));
}
BENCHMARK(BM_UnpackAgainstBsdtar)->Arg(500)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
