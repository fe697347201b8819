#include "editor/download/ZipFileSource.h"

#include "support/CaseName.h"
#include "support/ZipBuilder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include <zip.h>

namespace {

QByteArray noise(int bytes, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray data(bytes, Qt::Uninitialized);
    for (char& c : data)
        c = char(random.bounded(256));
    return data;
}

// Entries of several sizes, packed and stored, so that reads start and end
// inside the window, across its edge and past its size.
struct Fixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("archive.zip"));
    std::vector<std::pair<QString, QByteArray>> entries{
        {QStringLiteral("Small.ini"), QByteArray("[General]\nEEPROMSize=64\n")},
        {QStringLiteral("Icon.png"), noise(70000, 1)},
        {QStringLiteral("Text.ini"), QByteArray(50000, 'x')},
        {QStringLiteral("Stored.png"), noise(9000, 2)},
    };

    Fixture() {
        ZipBuilder zip;
        for (const auto& [name, data] : entries)
            zip.file(name, data, name.startsWith(QLatin1String("Stored")));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(zip.bytes());
    }
};

zip_t* openArchive(const QString& path, qint64 window) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = makeZipFileSource(path, &error, window);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (source && !archive)
        zip_source_free(source);
    zip_error_fini(&error);
    return archive;
}

// The whole entry in reads of `chunk` bytes; empty when a read failed.
QByteArray readEntry(zip_t* archive, const QString& name, int chunk) {
    zip_file_t* file = zip_fopen(archive, name.toUtf8().constData(), 0);
    if (!file)
        return {};
    QByteArray all;
    QByteArray buffer(chunk, Qt::Uninitialized);
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()))) > 0)
        all.append(buffer.constData(), got);
    zip_fclose(file);
    return got < 0 ? QByteArray() : all;
}

struct WindowCase {
    std::string name;
    qint64 window;
    int chunk;
};

class ZipFileSourceWindows : public ::testing::TestWithParam<WindowCase> {};

// Every entry reads back byte for byte, whatever the window and the reader's
// own buffer, each entry's check sum included (libzip compares it at the end).
TEST_P(ZipFileSourceWindows, ReadsEveryEntryWhole) {
    const Fixture fixture;
    zip_t* archive = openArchive(fixture.path, GetParam().window);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, data] : fixture.entries)
        EXPECT_EQ(readEntry(archive, name, GetParam().chunk), data) << name.toStdString();
    // Read again out of order, so that a read goes back before the window.
    EXPECT_EQ(readEntry(archive, fixture.entries[0].first, 100), fixture.entries[0].second);
    zip_discard(archive);
}

INSTANTIATE_TEST_SUITE_P(Windows, ZipFileSourceWindows,
                         ::testing::Values(WindowCase{"OneByteWindow", 1, 4096},
                                           WindowCase{"WindowSmallerThanAnEntry", 4096, 1000},
                                           WindowCase{"ReadsLargerThanTheWindow", 4096, 65536},
                                           WindowCase{"WindowHoldsTheWholeFile", ZipFileWindowBytes, 65536}),
                         CaseName());

TEST(ZipFileSource, AMissingFileIsAnOpenError) {
    const QTemporaryDir dir;
    zip_error_t error;
    zip_error_init(&error);
    EXPECT_EQ(makeZipFileSource(dir.filePath(QStringLiteral("none.zip")), &error), nullptr);
    EXPECT_EQ(zip_error_code_zip(&error), ZIP_ER_OPEN);
    zip_error_fini(&error);
}

// A file cut short after it was opened (a download overwritten, a full disk)
// gives read errors, never bytes that were not there.
TEST(ZipFileSource, AFileCutShortAfterOpeningFailsItsReads) {
    const Fixture fixture;
    zip_t* archive = openArchive(fixture.path, 4096);
    ASSERT_NE(archive, nullptr);
    ASSERT_TRUE(QFile::resize(fixture.path, 20000));
    EXPECT_TRUE(readEntry(archive, QStringLiteral("Stored.png"), 4096).isEmpty());
    zip_discard(archive);
}

} // namespace
