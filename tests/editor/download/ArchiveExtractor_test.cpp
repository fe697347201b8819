/*
 * Drives extractArchive and extractArchiveFile with archives built by ZipBuilder or taken from
 * fixtures, each writing into a fresh Devices folder inside a temporary root. A passing archive
 * must place only its .ini and .png entries and report them in Written. Each refusal must return
 * an Error holding a known phrase and leave a snapshot of the whole root unchanged. Refusals cover
 * unsafe paths, symbolic links, high ratios, too many or too large entries, duplicate names, a
 * folder in the way, a bad CRC and a cancel.
 */
#include "editor/download/ArchiveExtractor.h"

#include "support/FileBytes.h"
#include "support/ZipBuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A devices folder inside a folder of its own, so that a write beside or
// above it is seen too.
class DevicesFolder {
public:
    // Each folder starts with Old.ini, so that both an overwrite and an untouched existing file
    // can be seen.
    DevicesFolder() {
        QDir(Root.path()).mkdir(QStringLiteral("Devices"));
        write(QStringLiteral("Old.ini"), "[General]\nEEPROMSize=64\n");
    }
    QString path() const { return Root.filePath(QStringLiteral("Devices")); }
    void write(const QString& name, const QByteArray& data) const {
        QFile f(QDir(path()).filePath(name));
        // An ASSERT inside a void helper only returns from write; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QByteArray read(const QString& name) const {
        QFile f(QDir(path()).filePath(name));
        // A file that cannot be opened reads as empty, so a missing file differs from any
        // non-empty expectation.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every file and folder below the root, hidden ones too, with contents.
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> all;
        // Hidden and system entries are included, so a leftover dot-named temporary file still
        // changes the snapshot. Subdirectories starts at the root, so writes beside Devices count
        // as well as writes in it.
        QDirIterator it(Root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            // Entries that cannot be read are recorded with a "<folder>" marker, so a created
            // folder still appears as a key.
            all.insert(file, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<folder>"));
        }
        return all;
    }

private:
    // Removed with its contents when the helper goes out of scope, so each case gets a fresh root.
    QTemporaryDir Root;
};

// An archive as it lands in the downloads folder: its file's path.
QString downloaded(const QTemporaryDir& downloads, const QString& name, const QByteArray& bytes) {
    const QString path = downloads.filePath(name);
    QFile out(path);
    // A failed or short write is reported as a test failure, but the path is still returned and
    // the extraction that follows fails on it.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

QByteArray definition(const char* name) {
    // Definitions differ only by PartID, so comparing file contents shows which archive entry
    // landed.
    return QByteArray("[General]\nPartID=") + name + "\nEEPROMSize=128\n";
}

} // namespace

// The archive holds a folder, a text file in it, a loose text file and a new Old.ini. Only the
// three .ini and .png entries reach the folder, in archive order, and Old.ini is overwritten with
// the new contents.
TEST(ArchiveExtractor, WritesDefinitionsAndIconsOnly) {
    DevicesFolder folder;
    const QByteArray png("\x89PNG\r\n\x1a\n-icon-", 14);
    // A true third argument to file() marks the entry as stored, as the note on the many-entries
    // archive below says.
    const QByteArray zip = ZipBuilder()
                               .folder(QStringLiteral("Docs/"))
                               .file(QStringLiteral("Docs/manual.txt"), "read me")
                               .file(QStringLiteral("Dimmer4.ini"), definition("Dimmer4"))
                               .file(QStringLiteral("Dimmer4.png"), png, true)
                               .file(QStringLiteral("Old.ini"), definition("Old v2"))
                               .file(QStringLiteral("readme.txt"), "hello")
                               .bytes();
    // An empty result would mean the builder failed, and every check below would then test
    // nothing.
    ASSERT_FALSE(zip.isEmpty());

    const ExtractResult result = extractArchive(zip, folder.path());
    ASSERT_TRUE(result.ok()) << result.Error.toStdString();
    EXPECT_EQ(result.Written, (QStringList{"Dimmer4.ini", "Dimmer4.png", "Old.ini"}));
    EXPECT_EQ(folder.read(QStringLiteral("Dimmer4.ini")), definition("Dimmer4"));
    EXPECT_EQ(folder.read(QStringLiteral("Dimmer4.png")), png);
    EXPECT_EQ(folder.read(QStringLiteral("Old.ini")), definition("Old v2"));
    // Nothing else: no sub-folder, no text file, no temporary file left.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Dimmer4.ini", "Dimmer4.png", "Old.ini"}));
}

// Each archive puts a good entry before a bad one, so the refusal has to come before any entry is
// written, not at the bad entry.
TEST(ArchiveExtractor, RefusedArchivesWriteNothing) {
    const QByteArray good = definition("Good");
    // Past the ratio limit, which holds for entries above its 1 MiB floor.
    const QByteArray zeros(2 * 1024 * 1024, '\0');
    // Stored, since a compressor for each of ten thousand entries would cost
    // seconds under the sanitizers and show nothing more.
    ZipBuilder manyEntries;
    // i runs from 0 to MaxEntries inclusive, giving MaxEntries + 1 empty entries before Good.ini
    // is added.
    for (int i = 0; i <= ZipLimits().MaxEntries; ++i)
        manyEntries.file(QStringLiteral("e%1.txt").arg(i), {}, true);
    struct Case {
        const char* what;
        QByteArray zip;
        const char* cause;
    };
    // Each cause is a phrase the Error must contain, not the whole message.
    const Case cases[] = {
        {"traversal", ZipBuilder().file("Good.ini", good).file("../Evil.ini", good).bytes(), "leads outside"},
        {"deep traversal", ZipBuilder().file("Good.ini", good).file("a/../../../Evil.ini", good).bytes(),
         "leads outside"},
        {"absolute path", ZipBuilder().file("Good.ini", good).file("/tmp/Evil.ini", good).bytes(),
         "absolute"},
        {"backslash", ZipBuilder().file("Good.ini", good).file("..\\Evil.ini", good).bytes(), "backslash"},
        {"drive letter", ZipBuilder().file("Good.ini", good).file("C:Evil.ini", good).bytes(), "drive"},
        {"symbolic link", ZipBuilder().file("Good.ini", good).symlink("Evil.ini", "/etc/passwd").bytes(),
         "symbolic link"},
        {"bomb", ZipBuilder().file("Good.ini", good).file("Bomb.png", zeros).bytes(),
         "times its packed size"},
        {"too many entries", ZipBuilder(manyEntries).file("Good.ini", good).bytes(),
         "more than 10000 entries"},
        {"entry larger than it says",
         withDeclaredSize(ZipBuilder().file("Liar.png", QByteArray(2 * 1024 * 1024, '\0')).bytes(), 1000),
         "more data than it declares"},
        {"not a ZIP", "<html><body>Not Found</body></html>", "not a ZIP archive"},
        {"empty body", QByteArray(""), "not a ZIP archive"},
    };
    for (const Case& c : cases) {
        // Guards against a builder that returned a null array; the empty but non-null body of the
        // last case still passes.
        ASSERT_FALSE(c.zip.isNull()) << c.what;
        DevicesFolder folder;
        const auto before = folder.snapshot();
        const ExtractResult result = extractArchive(c.zip, folder.path());
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_TRUE(result.Error.contains(QLatin1String(c.cause)))
            << c.what << ": " << result.Error.toStdString();
        // Written stays empty even though Good.ini comes first in each archive.
        EXPECT_TRUE(result.Written.isEmpty()) << c.what;
        EXPECT_EQ(folder.snapshot(), before) << c.what;
    }
}

// Small limits keep the size checks cheap: 3000 bytes per entry and 5000 in all. A single
// 3001-byte entry breaks the first limit. Three 2500-byte entries come to 7500 and break the
// second, though each stays within 3000.
TEST(ArchiveExtractor, LimitsOnSizeWriteNothing) {
    ZipLimits limits;
    limits.MaxEntrySize = 3000;
    limits.MaxTotalSize = 5000;
    const QByteArray block(2500, 'x');
    struct Case {
        const char* what;
        QByteArray zip;
        const char* cause;
    };
    const Case cases[] = {
        {"one large file", ZipBuilder().file("A.ini", block).file("B.png", QByteArray(3001, 'y')).bytes(),
         "would unpack to more than"},
        {"large in total",
         ZipBuilder().file("A.ini", block).file("B.ini", block).file("C.ini", block).bytes(),
         "archive would unpack to more than"},
    };
    for (const Case& c : cases) {
        DevicesFolder folder;
        const auto before = folder.snapshot();
        const ExtractResult result = extractArchive(c.zip, folder.path(), limits);
        EXPECT_TRUE(result.Error.contains(QLatin1String(c.cause)))
            << c.what << ": " << result.Error.toStdString();
        EXPECT_EQ(folder.snapshot(), before) << c.what;
    }
}

// A folder already named Lamp.png blocks the icon, and Lamp.ini, which nothing blocks, must not be
// written either.
TEST(ArchiveExtractor, AFolderInTheWayWritesNothing) {
    DevicesFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("Lamp.png"));
    const auto before = folder.snapshot();
    const ExtractResult result = extractArchive(
        ZipBuilder().file("Lamp.ini", definition("Lamp")).file("Lamp.png", "icon").bytes(), folder.path());
    EXPECT_TRUE(result.Error.contains(QLatin1String("in the way"))) << result.Error.toStdString();
    EXPECT_EQ(folder.snapshot(), before);
}

TEST(ArchiveExtractor, TwoEntriesOfOneNameWriteNothing) {
    // No archiver writes this; a crafted archive could, hoping that the
    // entry checked is not the entry written.
    QByteArray zip = ZipBuilder().file("Lamp.ini", "first").file("Lamq.ini", "second").bytes();
    // QByteArray::replace changes every occurrence, in the local header and the central directory
    // alike, so both entries carry one name. The equal name lengths keep all offsets valid.
    zip.replace("Lamq.ini", "Lamp.ini");
    DevicesFolder folder;
    const auto before = folder.snapshot();
    const ExtractResult result = extractArchive(zip, folder.path());
    // The full message is pinned, including the quoted name.
    EXPECT_EQ(result.Error, QStringLiteral("the archive holds two entries named \"Lamp.ini\""));
    EXPECT_EQ(folder.snapshot(), before);
}

// A downloaded archive is unpacked from its file; a cancel stops it before
// anything is placed.
TEST(ArchiveExtractor, UnpacksFromAFileAndACancelWritesNothing) {
    // Two entries, so any partial extraction before the cancel would show.
    const QByteArray zip =
        ZipBuilder().file("Lamp.ini", definition("Lamp")).file("Pump.ini", definition("Pump")).bytes();
    QTemporaryDir downloads;
    const QString file = downloaded(downloads, QStringLiteral("archive.part"), zip);

    DevicesFolder cancelled;
    const auto before = cancelled.snapshot();
    // The stop flag is set before the call, so the cancel must be seen before anything is placed.
    const std::atomic<bool> stop{true};
    const ExtractResult stopped = extractArchiveFile(file, cancelled.path(), {}, &stop);
    EXPECT_TRUE(stopped.Cancelled);
    // Cancelled and ok() differ: a cancel reads as not ok, and Cancelled tells it apart from an
    // error.
    EXPECT_FALSE(stopped.ok());
    EXPECT_TRUE(stopped.Written.isEmpty());
    EXPECT_EQ(cancelled.snapshot(), before);

    DevicesFolder folder;
    // The same downloaded file is then unpacked without a stop flag into another fresh folder.
    const ExtractResult result = extractArchiveFile(file, folder.path());
    ASSERT_TRUE(result.ok()) << result.Error.toStdString();
    EXPECT_EQ(result.Written, (QStringList{"Lamp.ini", "Pump.ini"}));
    EXPECT_EQ(folder.read(QStringLiteral("Pump.ini")), definition("Pump"));
}

// Archives as common tools make them install, bsdtar's with their sizes
// after the data included; a damaged CRC still refuses each of them.
TEST(ArchiveExtractor, ArchivesOfCommonToolsInstallAndABadCrcIsRefused) {
    const QDir fixtures(QStringLiteral(OVIRA_FIXTURES "/archives"));
    const QStringList archives = fixtures.entryList({QStringLiteral("*.zip")}, QDir::Files);
    // The exact list guards the loop: a missing or renamed fixture fails here instead of quietly
    // shrinking the test.
    ASSERT_EQ(archives, (QStringList{"bsdtar-deflated.zip", "bsdtar-stored.zip", "zipfile-deflated.zip",
                                     "zipfile-stored.zip"}));
    QTemporaryDir downloads;
    for (const QString& archive : archives) {
        SCOPED_TRACE(archive.toStdString());
        DevicesFolder folder;
        const ExtractResult result = extractArchiveFile(fixtures.filePath(archive), folder.path());
        ASSERT_TRUE(result.ok()) << result.Error.toStdString();
        EXPECT_EQ(result.Written, (QStringList{"Chime.ini", "Chime.png"}));
        // Each written file must match the fixture file of the same name stored beside the
        // archives.
        for (const QString& name : result.Written)
            EXPECT_EQ(folder.read(name), fileBytes(fixtures.filePath(name))) << name.toStdString();

        // The CRC of the first entry in the central directory, which is what
        // the unpacking holds the data to.
        QByteArray damaged = fileBytes(fixtures.filePath(archive));
        const qsizetype central = damaged.indexOf(QByteArrayLiteral("PK\x01\x02"));
        ASSERT_GE(central, 0);
        // In the ZIP central-directory header the CRC-32 field starts 16 bytes after the
        // signature. XOR with 0xFF flips every bit of its lowest byte.
        damaged[central + 16] = char(damaged[central + 16] ^ 0xFF);
        DevicesFolder untouched;
        const auto before = untouched.snapshot();
        const ExtractResult refused =
            extractArchiveFile(downloaded(downloads, archive, damaged), untouched.path());
        // The error names Chime.ini, the first entry, and the snapshot check shows that not even
        // Chime.png landed.
        EXPECT_EQ(refused.Error, QStringLiteral("the entry \"Chime.ini\" is damaged (CRC error)"));
        EXPECT_EQ(untouched.snapshot(), before);
    }
}
