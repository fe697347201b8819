/*
 * Lets libzip read an archive straight from a file on disk through a seekable source callback, so
 * the archive is never loaded whole. WindowedFile serves small reads from one in-memory window of
 * the file, while reads at least as large as the window go straight to the caller; libzip drives
 * it through its source commands and frees it with ZIP_SOURCE_FREE. makeZipFileSource opens the
 * file first and gives the object to libzip only once the source exists.
 */
#include "editor/download/ZipFileSource.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <memory>

#include <zip.h>

namespace {

class WindowedFile {
public:
    WindowedFile(const QString& path, qint64 windowBytes)
        : File(path)
        , Window(std::max<qint64>(windowBytes, 1), Qt::Uninitialized) {
        zip_error_init(&Error);
    }
    ~WindowedFile() { zip_error_fini(&Error); }
    WindowedFile(const WindowedFile&) = delete;
    WindowedFile& operator=(const WindowedFile&) = delete;

    bool open() {
        // Unbuffered, since the window is the only read cache; the size is taken once here and is
        // what STAT, SEEK and read use afterwards.
        if (!File.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return false;
        Size = File.size();
        return true;
    }

    zip_int64_t command(void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            // OPEN only rewinds: the file stays open from open() until the object is freed, and
            // CLOSE does nothing.
            Position = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            if (length < sizeof(*st))
                return fail(ZIP_ER_INVAL);
            zip_stat_init(st);
            st->size = zip_uint64_t(Size);
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&Error, data, length);
        case ZIP_SOURCE_SEEK: {
            // libzip's helper works out the target from the seek request and refuses one outside 0
            // to Size, leaving its cause in Error.
            const zip_int64_t to = zip_source_seek_compute_offset(zip_uint64_t(Position), zip_uint64_t(Size),
                                                                  data, length, &Error);
            if (to < 0)
                return -1;
            Position = to;
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return Position;
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_SEEKABLE;
        default:
            return fail(ZIP_ER_OPNOTSUPP);
        }
    }

private:
    zip_int64_t fail(int code) {
        zip_error_set(&Error, code, 0);
        return -1;
    }

    // Up to `length` bytes from Position; fewer only at the file's end.
    zip_int64_t read(char* out, zip_uint64_t length) {
        // Clipped to what is left of the file: at Position 90 of a 100-byte file a request for 64
        // bytes yields 10, and at or past the end it yields 0.
        const qint64 wanted =
            qint64(std::min<zip_uint64_t>(length, zip_uint64_t(Size - std::min(Position, Size))));
        qint64 done = 0;
        while (done < wanted) {
            const qint64 at = Position + done;
            // Bytes already in the window are copied from it, so many small reads close together
            // cost no further file reads.
            if (at >= WindowStart && at < WindowStart + WindowFilled) {
                const qint64 n = std::min(wanted - done, WindowStart + WindowFilled - at);
                std::memcpy(out + done, Window.constData() + (at - WindowStart), std::size_t(n));
                done += n;
                continue;
            }
            const qint64 left = wanted - done;
            if (left >= Window.size()) {
                // A large read: straight into the caller's buffer.
                const qint64 n = readAt(at, out + done, left);
                if (n < 0)
                    return fail(ZIP_ER_READ);
                if (n == 0)
                    break; // the file ended early: shorter than it was when opened
                done += n;
                continue;
            }
            // Otherwise the window is refilled from this offset, and the next turn of the loop
            // copies from it.
            WindowStart = at;
            WindowFilled = 0;
            const qint64 n = readAt(at, Window.data(), Window.size());
            if (n < 0)
                return fail(ZIP_ER_READ);
            if (n == 0)
                break;
            WindowFilled = n;
        }
        Position += done;
        return done;
    }

    qint64 readAt(qint64 at, char* out, qint64 length) {
        // Seeks only when the file is not already at the offset, so reads that follow one another
        // need no seek.
        if (File.pos() != at && !File.seek(at))
            return -1;
        return File.read(out, length);
    }

    QFile File;
    QByteArray Window;
    qint64 Size = 0;
    qint64 Position = 0;
    qint64 WindowStart = 0;
    qint64 WindowFilled = 0;
    zip_error_t Error;
};

zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto* file = static_cast<WindowedFile*>(state);
    if (cmd == ZIP_SOURCE_FREE) {
        delete file;
        return 0;
    }
    return file->command(data, length, cmd);
}

} // namespace

zip_source* makeZipFileSource(const QString& path, zip_error* error, qint64 windowBytes) {
    auto file = std::make_unique<WindowedFile>(path, windowBytes);
    if (!file->open()) {
        zip_error_set(error, ZIP_ER_OPEN, 0);
        return nullptr;
    }
    zip_source* source = zip_source_function_create(callback, file.get(), error);
    // Until the source exists the unique_ptr still owns the object, so a failed create frees it
    // here.
    if (source)
        file.release(); // libzip frees it through the callback
    return source;
}
