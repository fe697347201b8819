/*
 * Checks the file-transfer programming output: how a project path and a node name become folder
 * names, how the file entry is read from a definition's protocols list, and what the manual and
 * script outputs write. Each output case builds a Project with the progtest helpers, takes a
 * JobProject over it, calls a FileTransfer function on that JobProject, then checks the files on
 * disk together with the original project's byte states and modified flag. The failing cases show
 * the order the code keeps: output is written first, and byte states are recorded only when
 * writing has succeeded.
 */
#include "link/ProgTestProject.h"

#include "link/programming/FileTransferOutput.h"
#include "link/session/JobProject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/FileBytes.h"
#include "support/FolderEntries.h"
#include "support/SystemWords.h"

#include <gtest/gtest.h>

using namespace progtest;

namespace {} // namespace

TEST(FileTransferOutput, ProjectOutputFolderDropsTheExtension) {
    // Only the last suffix goes, so my.villa.ovp leaves my.villa, and an empty path gives no
    // folder at all rather than an empty one.
    EXPECT_EQ(FileTransfer::projectOutputFolder("/home/a/Villa.ovp"), QString("/home/a/Villa"));
    EXPECT_EQ(FileTransfer::projectOutputFolder("/home/a/my.villa.ovp"), QString("/home/a/my.villa"));
    EXPECT_FALSE(FileTransfer::projectOutputFolder(QString()).has_value());
}

// Forbidden characters are removed, not replaced, so "Kitchen: Light*1" becomes "Kitchen Light1";
// non-ASCII text passes through unchanged. A result of ".", ".." or nothing is refused with
// nullopt, while "..." stays an ordinary name.
TEST(FileTransferOutput, FolderNamesLoseForbiddenCharactersAndCannotClimb) {
    struct Case {
        QString node;
        std::optional<QString> folder;
    };
    const Case cases[] = {
        {"Kitchen: Light*1", QString("Kitchen Light1")},
        {"a/b\\c|d<e>f?g\"h", QString("abcdefgh")},
        {QString::fromUtf8("Küche \xF0\x9F\x92\xA1"), QString::fromUtf8("Küche \xF0\x9F\x92\xA1")},
        {"..", std::nullopt},
        {"./.", std::nullopt}, // the separator goes, ".." is left
        {".", std::nullopt},
        {"/:*", std::nullopt},
        {"...", QString("...")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileTransfer::folderNameFor(c.node), c.folder) << c.node.toStdString();
}

// The text inside file(...) splits at the first ';': "a.bin;x;y" gives image "a.bin" and info
// "x;y". Without a ';' or without the closing ')' both parts come back empty, and so does a list
// with no file entry.
TEST(FileTransferOutput, FileEntryIsTakenFromTheProtocolsList) {
    struct Case {
        QString protocols, image, info;
    };
    const Case cases[] = {
        {"tvnt1,file(dev.bin;Loader A)", "dev.bin", "Loader A"},
        {"file(a.bin;x;y),tvnw1", "a.bin", "x;y"},
        {"file(dev.bin)", "", ""},       // no ";"
        {"file(dev.bin;Loader", "", ""}, // no ")"
        {"tvnw1", "", ""},
    };
    for (const Case& c : cases) {
        const auto e = FileTransfer::parseFileEntry(c.protocols);
        EXPECT_EQ(e.imageFileName, c.image) << c.protocols.toStdString();
        EXPECT_EQ(e.infoText, c.info) << c.protocols.toStdString();
    }
    // A plain file name is non-empty, is neither "." nor "..", and holds no slash or backslash.
    for (const char* bad : {"", ".", "..", "../x.bin", "a/b.bin", "a\\b.bin"})
        EXPECT_FALSE(FileTransfer::isPlainFileName(bad)) << bad;
    EXPECT_TRUE(FileTransfer::isPlainFileName("dev.bin"));
}

// Address 11 is set to Unset before output; after writing, bytes 0 to 5 are marked DeviceId, 6 to
// 8 take 0x85, 9 takes 0x83, and the Unset byte keeps its state.
TEST(FileTransferOutput, ManualOutputWritesImageAndInfoThenMarksInSync) {
    QTemporaryDir tmp;
    Project p;
    addDefinition(p, "Lamp", 12, "Protocols=tvnt1,file(dev.bin;Loader A)");
    const int d = addDevice(p, "Lamp", 12, {1, 2, 3});
    p.setActiveByteState(d, 11, ByteState::Unset);

    // Output goes through the JobProject, yet every check below reads p: what is recorded through
    // the JobProject shows up in the original project.
    JobProject copy = JobProject::take(p);

    const auto r = FileTransfer::writeManualOutput(copy, d, tmp.path(), "Kitchen: Light*1");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString folder = tmp.path() + "/Kitchen Light1";
    EXPECT_EQ(fileBytes(folder + "/dev.bin"),
              QByteArray::fromHex("010203040506010203191A1B")); // ID, address, 0x10 + a
    EXPECT_EQ(fileBytes(folder + "/info.txt"), QByteArray("Loader A"));
    for (int a = 0; a < 6; ++a)
        EXPECT_EQ(state(p, d, a), ByteState::DeviceId);
    for (int a = 6; a < 9; ++a)
        EXPECT_EQ(state(p, d, a), 0x85);
    EXPECT_EQ(state(p, d, 9), 0x83);
    EXPECT_EQ(state(p, d, 11), ByteState::Unset);
    EXPECT_TRUE(p.isModified());
}

// A path-climbing or nested image name, a file entry without ';', and a node name that yields no
// folder are all refused before anything is created.
TEST(FileTransferOutput, ManualOutputRefusesUnsafeNamesAndRecordsNothing) {
    struct Case {
        QString protocols, node;
    };
    const Case cases[] = {
        {"file(../evil.bin;x)", "Lamp"}, {"file(sub/evil.bin;x)", "Lamp"}, {"file(..;x)", "Lamp"},
        {"file(dev.bin)", "Lamp"},       {"file(dev.bin;x)", ".."},        {"file(dev.bin;x)", "/"},
    };
    for (const Case& c : cases) {
        QTemporaryDir tmp;
        // The output folder lies one level below the temporary one, so an empty listing of tmp
        // also shows that Villa itself was never made.
        const QString out = tmp.path() + "/Villa";
        Project p;
        addDefinition(p, "Lamp", 12, "Protocols=" + c.protocols);
        const int d = addDevice(p, "Lamp", 12, {1, 2, 3});
        JobProject copy = JobProject::take(p);
        const auto r = FileTransfer::writeManualOutput(copy, d, out, c.node);
        EXPECT_FALSE(r.ok) << c.protocols.toStdString() << " " << c.node.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(folderEntries(tmp.path()), QStringList()) << c.protocols.toStdString();
        EXPECT_EQ(state(p, d, 9), ByteState::Definition);
        EXPECT_FALSE(p.isModified());
    }
}

// Output that cannot be written fails the device and changes nothing: a
// file where the device's folder should go, or a folder where its image file
// should go, which the system's words explain.
TEST(FileTransferOutput, ManualOutputThatCannotBeWrittenChangesNothing) {
    for (const bool folderInTheWay : {false, true}) {
        QTemporaryDir tmp;
        if (folderInTheWay) {
            // A folder named dev.bin occupies the image's path, so the device folder exists but
            // the file write fails, and the error ends with the system's text for EISDIR.
            ASSERT_TRUE(QDir(tmp.path()).mkpath("Lamp/dev.bin"));
        } else {
            // A plain file named Lamp stands where the device folder must go, so creating the
            // folder fails and the error names only that folder.
            QFile blocker(tmp.path() + "/Lamp");
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        Project p;
        addDefinition(p, "Lamp", 12, "Protocols=file(dev.bin;x)");
        const int d = addDevice(p, "Lamp", 12, {1, 2, 3});
        JobProject copy = JobProject::take(p);
        const auto r = FileTransfer::writeManualOutput(copy, d, tmp.path(), "Lamp");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, folderInTheWay ? "Cannot write file \"" + tmp.path() + "/Lamp/dev.bin\". " +
                                                systemWords(EISDIR)
                                          : "Cannot create the folder \"" + tmp.path() + "/Lamp\".");
        EXPECT_EQ(state(p, d, 9), ByteState::Definition);
        EXPECT_FALSE(p.isModified());
    }
}

// Only a bus write whose count agrees with its payload length yields a script line; a direct
// packet, another device command or a mismatched count gives an empty string. The two cases with
// lines cover both address forms and share one shape, joined by "-DELAY500-" and a "W".
TEST(FileTransferOutput, PacketLinesOfBothAddressForms) {
    struct Case {
        QByteArray packet;
        QString line;
    };
    const Case cases[] = {
        {QByteArray::fromHex("0A010203050120 02AABB"),
         "010203012002AABB-DELAY500-010203002002W010203802002AABB"},
        {QByteArray::fromHex("0A0102030503012001 55"),
         "0102030301200155-DELAY500-01020302012001W0102038201200155"},
        {QByteArray::fromHex("01000600 03AABBCC"), ""},     // a direct packet is no bus write
        {QByteArray::fromHex("0A01020303 04 0000"), ""},    // device command 04
        {QByteArray::fromHex("0A010203050120 03AABB"), ""}, // count and length disagree
    };
    for (const Case& c : cases) {
        // QByteArray::fromHex skips the spaces in the hex literals, so they only group fields for
        // reading.
        const Bytes packet(c.packet.begin(), c.packet.end());
        EXPECT_EQ(FileTransfer::scriptPacketLine(packet), c.line) << c.packet.toHex().toStdString();
    }
}

// The flag chooses the state recorded for the packet's bytes 0x20 and 0x21: true gives 0x03 even
// where 0x83 was set before, and false gives 0x83.
TEST(FileTransferOutput, WriteToScriptRecordsLikeAVerifiedWrite) {
    Project p;
    addDefinition(p, "Lamp", 40, "Protocols=tvnw1");
    const int d = addDevice(p, "Lamp", 40, {1, 2, 3});
    p.setActiveByteState(d, 0x21, 0x83);
    const Bytes packet{0x0A, 1, 2, 3, 5, 0x01, 0x20, 0x02, 0xAA, 0xBB};

    JobProject copy = JobProject::take(p);
    EXPECT_FALSE(FileTransfer::WriteToScript(copy, d, packet, true).isEmpty());
    EXPECT_EQ(state(p, d, 0x20), 0x03);
    EXPECT_EQ(state(p, d, 0x21), 0x03);
    EXPECT_FALSE(FileTransfer::WriteToScript(copy, d, packet, false).isEmpty());
    EXPECT_EQ(state(p, d, 0x20), 0x83);
    EXPECT_EQ(state(p, d, 0x21), 0x83);
    EXPECT_EQ(state(p, d, 0x22), 0x03);
    EXPECT_TRUE(p.isModified());

    Project q;
    addDefinition(q, "Lamp", 40, "Protocols=tvnw1");
    addDevice(q, "Lamp", 40, {1, 2, 3});
    JobProject other = JobProject::take(q);
    // Device command 04 has no script line, so nothing is returned and the project is left
    // unmodified.
    EXPECT_TRUE(FileTransfer::WriteToScript(other, 0, {0x0A, 1, 2, 3, 3, 0x04, 0, 0}, false).isEmpty());
    EXPECT_FALSE(q.isModified());
}

// Windows-1252, like every other 8-bit text of the program: the euro sign,
// curly quotes and dashes of node names survive.
TEST(FileTransferOutput, ScriptEndsWithAnEmptyLineInWindows1252) {
    QTemporaryDir tmp;
    const QString out = tmp.path() + "/deep/Villa";
    // The output folder is two levels deep and does not exist yet, so saving has to create it;
    // every line ends in CRLF and one empty line closes the file, so an empty script is a lone
    // CRLF.
    ASSERT_TRUE(FileTransfer::saveScript(
                    {QString::fromUtf8("SKüche \u201CEco\u201D \u2013 5\u20AC"), "01020304"}, out)
                    .ok);
    EXPECT_EQ(fileBytes(out + "/bootlyn.txt"), QByteArray("SK\xFC"
                                                          "che \x93"
                                                          "Eco\x94 \x96 5\x80\r\n01020304\r\n\r\n"));
    ASSERT_TRUE(FileTransfer::saveScript({}, out).ok);
    EXPECT_EQ(fileBytes(out + "/bootlyn.txt"), QByteArray("\r\n"));
}
