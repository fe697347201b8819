/*
 * Checks how button-type definition text is read and written. readDefinitionFile takes the
 * encoding from a leading byte-order mark, or the 8-bit code page when there is none, and splits
 * on CR LF, LF or CR alike. writeDefinitionFile writes CR LF after every line in the encoding
 * asked for, moving to UTF-8 with its mark when a character does not fit, and returns an empty
 * string or a message ending in the system's words. ButtonTypeText joins the two, saving in the
 * encoding of its last successful load.
 */
#include "panelui/buttons/ButtonTypeText.h"
#include "panelui/buttons/DefinitionTextFile.h"
#include "support/FileBytes.h"
#include "support/SystemWords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE in a void helper returns only from the helper, so the caller goes on after a failed
// open. WriteOnly on a QFile truncates, so each call replaces the previous case's bytes, and the
// destructor closes the file.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(DefinitionTextFile, ReadsEveryEncodingAndLineEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath("types.txt");
    // Each case holds the same four lines, with a CR LF, an LF and a CR between them and nothing
    // after the last. The UTF-16 arrays pass their length, 34 bytes for 17 characters, because
    // their zero bytes would end a plain C string.
    const struct {
        QByteArray bytes;
        DefinitionEncoding encoding;
    } cases[] = {
        {"Caf\xE9:x\r\nB:y\nC:z\rD", DefinitionEncoding::Ansi},
        {"\xEF\xBB\xBF"
         "Caf\xC3\xA9:x\r\nB:y\nC:z\rD",
         DefinitionEncoding::Utf8},
        {QByteArray("\xFF\xFE", 2) +
             QByteArray("C\0a\0f\0\xE9\0:\0x\0\r\0\n\0B\0:\0y\0\n\0C\0:\0z\0\r\0D\0", 34),
         DefinitionEncoding::Utf16Le},
        {QByteArray("\xFE\xFF", 2) +
             QByteArray("\0C\0a\0f\0\xE9\0:\0x\0\r\0\n\0B\0:\0y\0\n\0C\0:\0z\0\r\0D", 34),
         DefinitionEncoding::Utf16Be},
    };
    for (const auto& c : cases) {
        writeAll(path, c.bytes);
        const DefinitionFileRead read = readDefinitionFile(path);
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        EXPECT_EQ(read.encoding, c.encoding);
        EXPECT_EQ(read.lines, QStringList({QString::fromUtf8("Caf\xC3\xA9:x"), "B:y", "C:z", "D"}));
    }
    // A missing file gives ok false and a message naming the file.
    const DefinitionFileRead missing = readDefinitionFile(dir.filePath("none.txt"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains("none.txt"));
}

TEST(DefinitionTextFile, WritesTheEncodingReadAndNeverLosesCharacters) {
    QTemporaryDir dir;
    const QString path = dir.filePath("types.txt");
    // used reports the encoding actually written, which can differ from the one asked for.
    DefinitionEncoding used{};
    ASSERT_EQ(writeDefinitionFile(path, {QString::fromUtf8("Caf\xC3\xA9:x"), "B:y"}, DefinitionEncoding::Ansi,
                                  &used),
              "");
    EXPECT_EQ(used, DefinitionEncoding::Ansi);
    // The 8-bit encoding gets no mark, and the last line ends with CR LF too.
    EXPECT_EQ(fileBytes(path), QByteArray("Caf\xE9:x\r\nB:y\r\n"));

    // Greek letters are not in the 8-bit code page: UTF-8 with its mark.
    const QString greek = QString::fromUtf8("\xCE\xA6\xCF\x89\xCF\x82:x");
    ASSERT_EQ(writeDefinitionFile(path, {greek}, DefinitionEncoding::Ansi, &used), "");
    EXPECT_EQ(used, DefinitionEncoding::Utf8);
    EXPECT_EQ(fileBytes(path), QByteArray("\xEF\xBB\xBF") + greek.toUtf8() + "\r\n");
    EXPECT_EQ(readDefinitionFile(path).lines, QStringList{greek});

    ASSERT_EQ(writeDefinitionFile(path, {"A:b"}, DefinitionEncoding::Utf16Le, &used), "");
    EXPECT_EQ(fileBytes(path), QByteArray("\xFF\xFE"
                                          "A\0:\0b\0\r\0\n\0",
                                          12));

    EXPECT_EQ(writeDefinitionFile(dir.filePath("no/such/folder/x.txt"), {"A"}, DefinitionEncoding::Ansi),
              "Cannot write file \"" + dir.filePath("no/such/folder/x.txt") + "\". " + systemWords(ENOENT));
    // A file where a folder should be, a folder where the file should be:
    // the system's words, and both stay as they were.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));
    // path is a file here, so a file beneath it fails with ENOTDIR. None of the failing writes may
    // touch the UTF-16 file written before, as the last check confirms.
    EXPECT_TRUE(
        writeDefinitionFile(path + "/x.txt", {"A"}, DefinitionEncoding::Ansi).endsWith(systemWords(ENOTDIR)));
    EXPECT_TRUE(writeDefinitionFile(dir.filePath("folder.txt"), {"A"}, DefinitionEncoding::Ansi)
                    .endsWith(systemWords(EISDIR)));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.txt")).isDir());
    EXPECT_EQ(fileBytes(path), QByteArray("\xFF\xFE"
                                          "A\0:\0b\0\r\0\n\0",
                                          12));
}

TEST(DefinitionTextFile, TheTextKeepsTheEncodingOfTheFileLastRead) {
    QTemporaryDir dir;
    writeAll(dir.filePath("in.txt"), "\xEF\xBB\xBF"
                                     "A:b\r\n");
    ButtonTypeText text;
    text.setLines({"old"});
    // A failed load returns a message and leaves the earlier lines in place.
    EXPECT_NE(text.load(dir.filePath("missing.txt")), "");
    EXPECT_EQ(text.lines(), QStringList{"old"});
    EXPECT_EQ(text.load(dir.filePath("in.txt")), "");
    EXPECT_EQ(text.lines(), QStringList{"A:b"});
    // save is given no encoding and reuses the UTF-8 with mark found by the last load, so the mark
    // comes back.
    EXPECT_EQ(text.save(dir.filePath("out.txt")), "");
    EXPECT_EQ(fileBytes(dir.filePath("out.txt")), QByteArray("\xEF\xBB\xBF"
                                                             "A:b\r\n"));
}
