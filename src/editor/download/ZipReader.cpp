#include "editor/download/ZipReader.h"

#include <zip.h>

ZipReader::ZipReader(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        // libzip takes no bytes for an empty archive; a download of nothing is none.
        Error = QStringLiteral("the data is not a ZIP archive");
        return;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (source) {
        // The consistency check compares every local header with the
        // directory, so an entry cannot say one thing there and another here.
        Archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!Archive)
            zip_source_free(source);
    }
    if (!Archive) {
        Error = zip_error_code_zip(&error) == ZIP_ER_NOZIP
                    ? QStringLiteral("the data is not a ZIP archive")
                    : QStringLiteral("the ZIP archive cannot be read (%1)")
                          .arg(QString::fromUtf8(zip_error_strerror(&error)));
    }
    zip_error_fini(&error);
}

ZipReader::~ZipReader() {
    if (Archive)
        zip_discard(Archive);
}
