#include "editor/download/ZipReader.h"

#include "editor/download/ZipFileSource.h"

#include <QFile>

#include <string>
#include <unordered_set>
#include <utility>

#include <zip.h>

namespace {

const QString NotAZip = QStringLiteral("the data is not a ZIP archive");

// The first name that two entries share, for an archive that libzip refused
// for it. Opened again without the consistency check, which is what refuses
// the second name; empty when no name repeats after all.
QString repeatedName(zip_source_t* source) {
    zip_error_t error;
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return {};
    }
    QString repeated;
    std::unordered_set<std::string> seen;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && repeated.isEmpty(); ++i) {
        const char* name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (name && !seen.insert(name).second)
            repeated = QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
    }
    zip_discard(archive);
    return repeated;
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
        // The consistency check compares every local header with the
        // directory, so an entry cannot say one thing there and another
        // here, and refuses two entries of one name.
        Archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!Archive)
            zip_source_free(source);
    }
    if (!Archive) {
        const int code = zip_error_code_zip(&error);
        QString repeated;
        if (code == ZIP_ER_EXISTS) {
            zip_error_t again;
            zip_error_init(&again);
            if (zip_source_t* source = makeSource(&again))
                repeated = repeatedName(source);
            zip_error_fini(&again);
        }
        if (!repeated.isEmpty())
            Error = QStringLiteral("the archive holds two entries named \"%1\"").arg(repeated);
        else if (code == ZIP_ER_NOZIP)
            Error = NotAZip;
        else
            Error = QStringLiteral("the ZIP archive cannot be read (%1)")
                        .arg(QString::fromUtf8(zip_error_strerror(&error)));
    }
    zip_error_fini(&error);
}
