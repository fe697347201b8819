#include "editor/download/ZipReader.h"

#include "editor/download/ZipFileSource.h"

#include <QFile>

#include <string>
#include <unordered_set>
#include <utility>

#include <zip.h>

namespace {

const QString NotAZip = QStringLiteral("the data is not a ZIP archive");

// The first name that two entries share, empty when none repeats: a second
// entry of a name could be checked in place of the one written. Compared as
// the files are named, after the names' encoding is read.
QString repeatedName(zip_t* archive) {
    std::unordered_set<std::string> seen;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, zip_uint64_t(i), 0);
        if (name && !seen.insert(name).second)
            return QString::fromUtf8(name);
    }
    return {};
}

} // namespace

ZipReader::ZipReader(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        // libzip takes no bytes for an empty archive; a download of nothing is none.
        Error = NotAZip;
        return;
    }
    open([&bytes](zip_error_t* error) {
        return zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, error);
    });
}

ZipReader ZipReader::fromFile(const QString& path) {
    ZipReader reader;
    if (QFile(path).size() == 0) {
        reader.Error = NotAZip;
        return reader;
    }
    reader.open([&path](zip_error_t* error) { return makeZipFileSource(path, error); });
    return reader;
}

ZipReader::ZipReader(ZipReader&& other) noexcept
    : Archive(std::exchange(other.Archive, nullptr))
    , Error(std::move(other.Error)) {}

ZipReader::~ZipReader() {
    if (Archive)
        zip_discard(Archive);
}

void ZipReader::open(const SourceMaker& makeSource) {
    zip_error_t error;
    zip_error_init(&error);
    if (zip_source_t* source = makeSource(&error)) {
        // Without libzip's consistency check, which refuses what common
        // archivers write (bsdtar gives the size in the local header of an
        // entry whose sizes follow its data). Everything is read by the
        // central directory, and each entry's size and CRC are checked as
        // it is unpacked.
        Archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!Archive)
            zip_source_free(source);
    }
    if (Archive) {
        if (const QString repeated = repeatedName(Archive); !repeated.isEmpty()) {
            zip_discard(std::exchange(Archive, nullptr));
            Error = QStringLiteral("the archive holds two entries named \"%1\"").arg(repeated);
        }
    } else if (zip_error_code_zip(&error) == ZIP_ER_NOZIP) {
        Error = NotAZip;
    } else {
        Error = QStringLiteral("the ZIP archive cannot be read (%1)")
                    .arg(QString::fromUtf8(zip_error_strerror(&error)));
    }
    zip_error_fini(&error);
}
