#include "editor/download/ArchiveExtractor.h"

#include "common/FileReplace.h"
#include "common/SideFile.h"
#include "editor/download/ZipEntryCheck.h"
#include "editor/download/ZipReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <memory>
#include <vector>

#include <zip.h>

namespace {

constexpr qint64 ChunkSize = 1024 * 1024;

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFile = std::unique_ptr<zip_file_t, ZipFileCloser>;

// The unpacked files waiting to be renamed into place; whatever is still
// here when it goes is removed.
class StagedFiles {
public:
    ~StagedFiles() {
        for (const Staged& s : Files)
            QFile::remove(s.temp);
    }
    void add(const QString& temp, const QString& target) { Files.push_back({temp, target}); }
    // Renames every file into place, the first failure ending it.
    QString commit(QStringList& written) {
        for (std::size_t i = 0; i < Files.size(); ++i) {
            std::error_code ec;
            std::filesystem::rename(Files[i].temp.toStdString(), Files[i].target.toStdString(), ec);
            if (ec) {
                Files.erase(Files.begin(), Files.begin() + qsizetype(i));
                return QStringLiteral("\"%1\" cannot be written (%2)")
                    .arg(QFileInfo(Files.front().target).fileName(), QString::fromStdString(ec.message()));
            }
            written.append(QFileInfo(Files[i].target).fileName());
        }
        Files.clear();
        return {};
    }

private:
    struct Staged {
        QString temp;
        QString target;
    };
    std::vector<Staged> Files;
};

// Opens a side file of its own in `folder` as `file`: never a file that was
// there before, and a name that fits whatever the name of the file it will
// become. Its path, or empty with `reason` saying why there is none.
QString openTemporary(const QDir& folder, QFile& file, QString& reason) {
    SideFile side = makeSideFile(folder.path());
    if (!side.made()) {
        reason = systemReason(side.Error);
        return {};
    }
    if (!file.open(side.Fd.get(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        reason = file.errorString();
        QFile::remove(side.Path);
        return {};
    }
    side.Fd.release();
    return side.Path;
}

bool cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Unpacks one planned file into `out`, holding it to its declared size; an
// empty text when a cancel stops it too (the caller sees the flag).
QString unpack(zip_t* archive, const PlannedFile& planned, QFile& out, QByteArray& buffer,
               const std::atomic<bool>* cancel) {
    ZipFile in(zip_fopen_index(archive, planned.Index, 0));
    if (!in)
        return QStringLiteral("the entry \"%1\" cannot be read (%2)")
            .arg(planned.Name, QString::fromUtf8(zip_strerror(archive)));
    qint64 done = 0;
    while (!cancelled(cancel)) {
        // One byte more than declared is enough to catch an entry that lies.
        const qint64 want = std::min<qint64>(buffer.size(), planned.Size - done + 1);
        const zip_int64_t got = zip_fread(in.get(), buffer.data(), zip_uint64_t(want));
        if (got < 0)
            return QStringLiteral("the entry \"%1\" is damaged (%2)")
                .arg(planned.Name, QString::fromUtf8(zip_file_strerror(in.get())));
        if (got == 0)
            break;
        done += got;
        if (done > planned.Size)
            return QStringLiteral("the entry \"%1\" holds more data than it declares").arg(planned.Name);
        if (out.write(buffer.constData(), got) != got)
            return QStringLiteral("\"%1\" cannot be written (%2)").arg(planned.Name, out.errorString());
    }
    if (done != planned.Size && !cancelled(cancel))
        return QStringLiteral("the entry \"%1\" holds less data than it declares").arg(planned.Name);
    return {};
}

ExtractResult extractFrom(const ZipReader& reader, const QString& dir, const ZipLimits& limits,
                          const std::atomic<bool>* cancel) {
    ExtractResult result;
    const ArchivePlan plan = planArchive(reader, limits);
    if (!plan.ok()) {
        result.Error = plan.Error;
        return result;
    }
    const QDir folder(dir);
    for (const PlannedFile& planned : plan.Files) {
        const QFileInfo place(folder.filePath(planned.Name));
        if (place.isDir() && !place.isSymLink()) {
            result.Error = QStringLiteral("a folder named \"%1\" is in the way").arg(planned.Name);
            return result;
        }
    }

    StagedFiles staged;
    QByteArray buffer(ChunkSize, Qt::Uninitialized);
    for (const PlannedFile& planned : plan.Files) {
        QFile out;
        QString reason;
        const QString temporary = openTemporary(folder, out, reason);
        if (temporary.isEmpty()) {
            result.Error = QStringLiteral("\"%1\" cannot be written (%2)").arg(planned.Name, reason);
            return result;
        }
        staged.add(temporary, folder.filePath(planned.Name));
        result.Error = unpack(reader.handle(), planned, out, buffer, cancel);
        if (result.Error.isEmpty() && !out.flush())
            result.Error =
                QStringLiteral("\"%1\" cannot be written (%2)").arg(planned.Name, out.errorString());
        if (!result.Error.isEmpty())
            return result;
        if (cancelled(cancel)) {
            result.Cancelled = true;
            return result;
        }
    }
    result.Error = staged.commit(result.Written);
    return result;
}

} // namespace

ExtractResult extractArchive(const QByteArray& bytes, const QString& dir, const ZipLimits& limits) {
    return extractFrom(ZipReader(bytes), dir, limits, nullptr);
}

ExtractResult extractArchiveFile(const QString& path, const QString& dir, const ZipLimits& limits,
                                 const std::atomic<bool>* cancel) {
    return extractFrom(ZipReader::fromFile(path), dir, limits, cancel);
}
