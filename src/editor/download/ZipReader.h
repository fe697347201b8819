#pragma once

#include <QByteArray>
#include <QString>

struct zip;

// A ZIP archive in memory opened for reading with libzip. The bytes are not
// copied: they must outlive the reader.
class ZipReader {
public:
    explicit ZipReader(const QByteArray& bytes);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool isOpen() const { return Archive != nullptr; }
    // Why the bytes could not be opened.
    const QString& error() const { return Error; }
    zip* handle() const { return Archive; }

private:
    zip* Archive = nullptr;
    QString Error;
};
