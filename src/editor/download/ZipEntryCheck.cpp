/*
 * Decides, before anything is unpacked, which entries of an archive are written. checkEntryName
 * sorts each name into write, skip or refuse, and planArchive walks the entries in order, reading
 * each one's stat from libzip and stopping at the first entry that refuses the whole archive. Only
 * entries that would be written are held to the encryption, compression and size rules; skipped
 * ones are checked for their name and for being a symbolic link alone.
 */
#include "editor/download/ZipEntryCheck.h"

#include "editor/definitions/DefinitionText.h"
#include "editor/download/DownloadText.h"
#include "editor/download/ZipReader.h"

#include <zip.h>

namespace {

EntryVerdict refuse(QStringView name, const char* what) {
    return {EntryAction::Refuse, QStringLiteral("the entry \"%1\" %2").arg(name, QLatin1String(what))};
}

bool isDriveLetter(QStringView name) {
    if (name.size() < 2 || name[1] != u':')
        return false;
    // Any ASCII letter before a colon counts, so a name such as "C:x.ini" is refused even without
    // a slash.
    const char16_t c = name[0].unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The file type bits of a Unix mode kept in the upper half of the external
// attributes.
constexpr quint32 UnixTypeMask = 0170000;
constexpr quint32 UnixSymlink = 0120000;

bool isSymlink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Only a Unix mode is read; an attribute record that cannot be read, or one from another
    // system, counts as no link.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & UnixTypeMask) == UnixSymlink;
}

} // namespace

EntryVerdict checkEntryName(QStringView name) {
    if (name.isEmpty())
        return {EntryAction::Refuse, QStringLiteral("an entry has no name")};
    if (name.contains(u'\\'))
        return refuse(name, "contains a backslash");
    if (name.startsWith(u'/'))
        return refuse(name, "has an absolute path");
    if (isDriveLetter(name))
        return refuse(name, "names a drive");
    // Checked step by step, so "a/../b" is refused while a name such as "a..b.ini" is not, and is
    // merely skipped.
    for (const QStringView step : name.split(u'/')) {
        if (step == u"..")
            return refuse(name, "leads outside the devices folder");
    }
    if (name.contains(u'/'))
        return {}; // a folder, or a file in a sub-folder: the devices folder is flat
    // Only the last dot splits off the extension and the match is case-sensitive, so "Dimmer.INI"
    // and "x.tar.png" are skipped.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    const QStringView extension = name.sliced(dot + 1);
    if ((extension == u"ini" || extension == u"png") && isValidTypeName(name.left(dot).toString()))
        return {EntryAction::Write, {}};
    return {};
}

ArchivePlan planArchive(const ZipReader& reader, const ZipLimits& limits) {
    ArchivePlan plan;
    zip_t* archive = reader.handle();
    if (!archive) {
        plan.Error = reader.error();
        return plan;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > limits.MaxEntries) {
        plan.Error = QStringLiteral("the archive holds more than %1 entries").arg(limits.MaxEntries);
        return plan;
    }
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            plan.Error = QStringLiteral("entry %1 of the archive cannot be read").arg(i);
            return plan;
        }
        const QString name = QString::fromUtf8(st.name);
        const EntryVerdict verdict = checkEntryName(name);
        if (verdict.Action == EntryAction::Refuse) {
            plan.Error = verdict.Reason;
            return plan;
        }
        // Placed before the skip, so a link is refused even under a name that would otherwise be
        // skipped.
        if (isSymlink(archive, i)) {
            plan.Error = refuse(name, "is a symbolic link").Reason;
            return plan;
        }
        if (verdict.Action == EntryAction::Skip)
            continue;

        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            plan.Error = refuse(name, "is encrypted").Reason;
            return plan;
        }
        if (!(st.valid & ZIP_STAT_COMP_METHOD) || !zip_compression_method_supported(st.comp_method, 0)) {
            plan.Error = refuse(name, "is packed in a way that cannot be read").Reason;
            return plan;
        }
        // The declared size is clamped to one past MaxEntrySize, so the conversion to qint64
        // cannot overflow and anything larger still fails the check below.
        const qint64 size = qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(limits.MaxEntrySize) + 1));
        if (size > limits.MaxEntrySize) {
            plan.Error = QStringLiteral("the entry \"%1\" would unpack to more than %2")
                             .arg(name, sizeText(limits.MaxEntrySize));
            return plan;
        }
        // Divided, not multiplied: a packed size from the archive may be any 64-bit number.
        if (size > limits.RatioFloor && zip_uint64_t(size) / zip_uint64_t(limits.MaxRatio) > st.comp_size) {
            plan.Error = QStringLiteral("the entry \"%1\" unpacks to more than %2 times its packed size")
                             .arg(name)
                             .arg(limits.MaxRatio);
            return plan;
        }
        // The running total counts only entries to be written and ends the walk as soon as it
        // passes MaxTotalSize.
        total += size;
        if (total > limits.MaxTotalSize) {
            plan.Error =
                QStringLiteral("the archive would unpack to more than %1").arg(sizeText(limits.MaxTotalSize));
            return plan;
        }
        plan.Files.push_back({i, name, size});
    }
    return plan;
}
