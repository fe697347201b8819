// Downloaded archives are outside input twice over: the entry names and the
// archive around them. The bytes are judged as one entry name, then opened as
// an archive and planned; whatever they are, nothing crashes, and every file
// the plan would write is a plain definition or icon name within the limits.
#include "editor/download/ZipEntryCheck.h"
#include "editor/download/ZipReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Only a plain "TYPE.ini" or "TYPE.png" may ever be written.
bool isPlainFileName(const QString& name) {
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':')) && !name.startsWith(QLatin1Char('.')) &&
           (name.endsWith(QLatin1String(".ini")) || name.endsWith(QLatin1String(".png")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString name = QString::fromUtf8(bytes);
    const EntryVerdict verdict = checkEntryName(name);
    if (verdict.Action == EntryAction::Write && !isPlainFileName(name))
        std::abort();
    if ((verdict.Action == EntryAction::Refuse) == verdict.Reason.isEmpty())
        std::abort();

    ZipLimits limits;
    limits.MaxEntries = 64;
    limits.MaxTotalSize = 1024 * 1024;
    const ZipReader reader(bytes);
    const ArchivePlan plan = planArchive(reader, limits);
    qint64 total = 0;
    for (const PlannedFile& file : plan.Files) {
        if (checkEntryName(file.Name).Action != EntryAction::Write || !isPlainFileName(file.Name))
            std::abort();
        total += file.Size;
    }
    if (plan.ok() && total > limits.MaxTotalSize)
        std::abort();
    return 0;
}
