#include "common/FileReplace.h"
#include "common/WholeFile.h"
#include "support/FileBytes.h"
#include "support/FolderEntries.h"
#include "support/SystemWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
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
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"folder", "pipe", "plain"}));
    if (QFileInfo::exists("/dev/full")) {
        EXPECT_TRUE(isCharacterDevice("/dev/full"));
    }
}

// Writes `bytes` to `path` in a child process whose files may not grow past
// `limit` bytes (a limit that holds for root too), as on a disk that fills
// up part way through; the message it gave.
QString writeWithRoomFor(rlim_t limit, const QString& path, const QByteArray& bytes) {
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of killing
        const rlimit small{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const QByteArray message = writeWholeFile(path, bytes).toUtf8();
        const bool sent = ::write(channel[1], message.constData(), size_t(message.size())) == message.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray message;
    char block[512];
    for (ssize_t n; child > 0 && (n = ::read(channel[0], block, sizeof block)) > 0;)
        message.append(block, n);
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child failed");
    return QString::fromUtf8(message);
}

// A disk that fills up part way through: the message says so, the old file
// stays whole and nothing is left beside it.
TEST(FileReplace, AWriteThatRunsOutOfRoomKeepsTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bus.csv");
    writeAll(path, "the old export");
    EXPECT_EQ(writeWithRoomFor(4096, path, QByteArray(64 * 1024, 'n')),
              "Cannot write file \"" + path + "\". " + systemWords(EFBIG));
    EXPECT_EQ(fileBytes(path), "the old export");
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"bus.csv"}));
}

// A write touches its own file and nothing else: a user's file beside it,
// whatever its name, stays as it was when the write succeeds and when it
// fails, and nothing of the write's own is left.
TEST(FileReplace, AWriteTouchesNoOtherFile) {
    struct Case {
        const char* what;
        std::function<QString(const QString&)> write; // the message
        QByteArray after;                             // the file's content afterwards
    };
    const auto writer = [](bool finish) {
        return [finish](const QString& path) {
            const FileWriteResult result = replaceFileThrough(
                path, [finish](QIODevice& out) { return out.write("new") == 3 && finish; });
            return result.ok ? QString() : QStringLiteral("given up");
        };
    };
    const Case cases[] = {
        {"written", writer(true), "new"},
        {"given up by its writer", writer(false), "old"},
        {"out of room", [](const QString& path) { return writeWithRoomFor(2, path, "more than two bytes"); },
         "old"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("bus.csv");
        writeAll(path, "old");
        const QStringList mine{"bus.csv.saving", ".bus.csv.swp", ".ovira-", "bus.csv~"};
        for (const QString& name : mine)
            writeAll(dir.filePath(name), "mine: " + name.toUtf8());
        ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath(".ovira-link")));

        const QString message = c.write(path);
        EXPECT_EQ(message.isEmpty(), c.after == "new") << c.what << ": " << message.toStdString();
        EXPECT_EQ(fileBytes(path), c.after) << c.what;
        for (const QString& name : mine)
            EXPECT_EQ(fileBytes(dir.filePath(name)), "mine: " + name.toUtf8()) << c.what;
        EXPECT_EQ(folderEntries(dir.path()), QStringList({".bus.csv.swp", ".ovira-", ".ovira-link", "bus.csv",
                                                          "bus.csv.saving", "bus.csv~"}))
            << c.what;
    }
}

// The side file has a short name of its own, so any name the folder holds
// can be written, new or replaced, however little room the name leaves.
TEST(FileReplace, EveryNameTheFolderHoldsCanBeWritten) {
    QTemporaryDir dir;
    const long longest = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
    ASSERT_GT(longest, 20);
    for (const QString& name : {QString(int(longest), QLatin1Char('n')),
                                QString(int(longest) - 5, QLatin1Char('m')), QStringLiteral("x")}) {
        const QString path = dir.filePath(name);
        ASSERT_EQ(writeWholeFile(path, "first"), QString()) << name.size();
        ASSERT_EQ(writeWholeFile(path, "second"), QString()) << name.size();
        EXPECT_EQ(fileBytes(path), "second") << name.size();
    }
    EXPECT_EQ(folderEntries(dir.path()).size(), 3);
}

// Each write makes a side file of its own: a second write of the same file
// while the first is still being written takes nothing from the first, and
// the later one to finish holds the file.
TEST(FileReplace, TwoWritesOfOneFileAtOnceEachKeepTheirOwnSideFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("types.txt");
    FileWriteResult inner;
    const FileWriteResult outer = replaceFileThrough(path, [&](QIODevice& out) {
        inner = replaceFileThrough(path, [](QIODevice& in) { return in.write("inner") == 5; });
        return out.write("outer") == 5;
    });
    EXPECT_TRUE(inner.ok) << inner.reason.toStdString();
    EXPECT_TRUE(outer.ok) << outer.reason.toStdString();
    EXPECT_EQ(fileBytes(path), "outer");
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"types.txt"}));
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
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"link.txt", "types.txt"}));

    // A new file gets what any new file gets there, not a side file's own.
    const mode_t mask = ::umask(022);
    const QString made = writeWholeFile(dir.filePath("new.txt"), "new");
    ::umask(mask);
    ASSERT_EQ(made, QString());
    EXPECT_EQ(permissionBits(dir.filePath("new.txt")), mode_t(0644));
}

} // namespace
