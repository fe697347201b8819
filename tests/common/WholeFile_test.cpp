/*
 * Checks writeWholeFile, which returns an empty message on success and a message naming the file
 * on failure. A successful write leaves only the target in its folder, and a failed one leaves no
 * file under the target's name.
 */
#include "common/WholeFile.h"
#include "support/FileBytes.h"
#include "support/FolderEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(WholeFile, ReplacesAnEarlierFileWholeAndLeavesNothingBeside) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.uid");
    // The second, shorter write must replace all 1000 bytes rather than overwrite only their
    // start.
    ASSERT_TRUE(writeWholeFile(path, QByteArray(1000, 'a')).isEmpty());
    ASSERT_TRUE(writeWholeFile(path, "short").isEmpty());
    EXPECT_EQ(fileBytes(path), "short");
    EXPECT_EQ(folderEntries(dir.path()), QStringList({"out.uid"}));
}

TEST(WholeFile, FailureNamesTheFileAndWritesNothing) {
    QTemporaryDir dir;
    // The subfolder does not exist, so the write must fail, and its message begins with the quoted
    // path.
    const QString path = dir.filePath("no folder/out.uid");
    const QString message = writeWholeFile(path, "bytes");
    EXPECT_TRUE(message.startsWith("Cannot write file \"" + path + "\"."));
    EXPECT_FALSE(QFile::exists(path));
    // A folder in the way of the name is left as it is.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.uid"));
    // Writing onto the name of an existing folder fails, and the folder stays a folder.
    EXPECT_FALSE(writeWholeFile(dir.filePath("taken.uid"), "bytes").isEmpty());
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.uid")).isDir());
}
