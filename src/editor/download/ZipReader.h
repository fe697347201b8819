#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

struct zip;
struct zip_source;

// A ZIP archive opened for reading with libzip, from bytes in memory or from
// a file. Bytes are not copied: they must outlive the reader. An archive
// that names two entries alike is refused.
class ZipReader {
public:
    explicit ZipReader(const QByteArray& bytes);
    // The archive file at `path`, read as it is needed.
    static ZipReader fromFile(const QString& path);
    ~ZipReader();
    ZipReader(ZipReader&& other) noexcept;
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    ZipReader& operator=(ZipReader&&) = delete;

    bool isOpen() const { return Archive != nullptr; }
    // Why the archive could not be opened.
    const QString& error() const { return Error; }
    zip* handle() const { return Archive; }

private:
    using SourceMaker = std::function<zip_source*(struct zip_error*)>;
    ZipReader() = default;
    void open(const SourceMaker& makeSource);

    zip* Archive = nullptr;
    QString Error;
};
