#include "common/FileReplace.h"
#include "common/WholeFile.h"
#include "support/FileBytes.h"
#include "support/SystemWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool isCharacterDevice(const char* path) {
    struct stat s {};
    return ::stat(path, &s) == 0 && S_ISCHR(s.st_mode);
}

mode_t permissionBits(const QString& path) {
    struct stat s {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_mode & 07777 : 0;
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Places that no one can write, root included: each failure says why in the
// system's words, and what stood there stays as it was. A device is written
// to, never replaced: the full one stays a device, and a pipe without a
// reader fails at once instead of waiting.
TEST(FileReplace, AFailedWriteSaysWhyInTheSystemsWords) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain");
    writeAll(plain, "a file");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    struct Case {
        QString path;
        int error;
    };
    std::vector<Case> cases{{plain + "/out.csv", ENOTDIR},
                            {dir.filePath("folder"), EISDIR},
                            {dir.filePath("none/out.csv"), ENOENT},
                            {dir.filePath("pipe"), ENXIO}};
    if (isCharacterDevice("/dev/full"))
        cases.push_back({"/dev/full", ENOSPC});
    for (const Case& c : cases) {
        EXPECT_EQ(writeWholeFile(c.path, "bytes"),
                  "Cannot write file \"" + c.path + "\". " + systemWords(c.error));
    }
    EXPECT_EQ(fileBytes(plain), "a file");
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"folder", "pipe", "plain"}));
    if (QFileInfo::exists("/dev/full")) {
        EXPECT_TRUE(isCharacterDevice("/dev/full"));
    }
}

// A disk that fills up part way through (a limit on the file size, which
// holds for root too, in a child process): the message says so, the old
// file stays whole and nothing is left beside it.
TEST(FileReplace, AWriteThatRunsOutOfRoomKeepsTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bus.csv");
    writeAll(path, "the old export");
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of killing
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const QByteArray message = writeWholeFile(path, QByteArray(64 * 1024, 'n')).toUtf8();
        const bool sent = ::write(channel[1], message.constData(), size_t(message.size())) == message.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray message;
    char block[512];
    for (ssize_t n; (n = ::read(channel[0], block, sizeof block)) > 0;)
        message.append(block, n);
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(QString::fromUtf8(message), "Cannot write file \"" + path + "\". " + systemWords(EFBIG));
    EXPECT_EQ(fileBytes(path), "the old export");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"bus.csv"}));
}

// The new content takes the old file's place and its permissions; a link to
// the file stays a link.
TEST(FileReplace, AReplacedFileKeepsItsPermissionsAndItsLinks) {
    QTemporaryDir dir;
    const QString file = dir.filePath("types.txt");
    const QString link = dir.filePath("link.txt");
    writeAll(file, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(file, link));

    ASSERT_EQ(writeWholeFile(link, "new"), QString());
    EXPECT_EQ(fileBytes(file), "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(permissionBits(file), mode_t(0640));

    // A writer that gives up on its own leaves the file as it was.
    const FileWriteResult given = replaceFileThrough(file, [](QIODevice& out) {
        out.write("half");
        return false;
    });
    EXPECT_FALSE(given.ok);
    EXPECT_EQ(fileBytes(file), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList({"link.txt", "types.txt"}));
}

} // namespace
