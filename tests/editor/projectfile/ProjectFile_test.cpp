/*
 * Pins the binary project file format to exact bytes and tests the reader and writer around it.
 * Hand-written hex images of two projects are compared with what encodeProjectFile produces and
 * are fed back to decodeProjectFile. The reader's hooks come from Definitions: one hook records
 * each library type it is offered, and the other answers with a type's image size and event count.
 * Further tests truncate, damage or oversize these images and expect a Damaged, NotAProject or
 * NewerVersion status. Others check texts and the raw script against their bounds, and check that
 * saveProjectFile keeps the old file and its backup whole when a save fails, even on a full disk.
 */
#include "editor/definitions/DefinitionText.h"
#include "editor/project/ProjectTextBounds.h"
#include "editor/projectfile/ProjectFileReader.h"
#include "editor/projectfile/ProjectFileWriter.h"
#include "support/FileBytes.h"
#include "support/FolderEntries.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the byte tables
// do no harm.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}

// Definitions as the reader sees them: type name -> image size, event count.
struct Definitions {
    // Only Dimmer is known, with 10 image bytes and 2 events, matching the single device in
    // smallProject.
    QMap<QString, DeviceShape> shapes{{QStringLiteral("Dimmer"), {10, 2}}};
    // This holds every type name the reader passes to the first hook, in order, so tests can check
    // which library types were offered.
    QStringList added;
    ProjectFileHooks hooks() {
        return {[this](const QString& t) { added.append(t); },
                [this](const QString& t) {
                    // QMap::value gives a default DeviceShape for an unknown type; the "definition
                    // missing" case expects the reader to refuse that.
                    return shapes.value(t);
                }};
    }
};

TProjectCopy copy(const QString& name, std::vector<TCopyDevice> devices = {}) {
    return {name, std::move(devices)};
}

// A project with no library, devices or tree, only a memo and one copy named Original; EmptyBytes
// is its exact encoding.
ProjectFileData emptyProject() {
    ProjectFileData d;
    d.ProjMem = QStringLiteral("Hi");
    d.Copies = {copy(QStringLiteral("Original"))};
    return d;
}

const char* const EmptyBytes = "4F7669726101"                          // "Ovira", version 1
                               "01"                                    // no library
                               "00000000"                              // no devices
                               "0100"                                  // no tree
                               "4800 6900 0000"                        // memo "Hi"
                               "0000"                                  // empty raw script
                               "01000000"                              // one copy
                               "4F007200690067006900 6E0061006C000000" // "Original"
                               "00000000";                             // active copy 0

// One Dimmer device whose 10-byte image and per-copy byte states match the definition, a tree
// running from level 0 to 4 whose node D shows device 0, and two copies with the second one
// active.
ProjectFileData smallProject() {
    ProjectFileData d;
    d.Library = {QStringLiteral("Dimmer")};
    d.Devices = {{QStringLiteral("Dimmer"), {1, 2, 3, 4, 5, 6, 1, 1, 1, 0xAA}, {0, 0}}};
    d.Tree = {
        {0, QStringLiteral("G"), ProjectTreeRecord::NoIcon, -1, 1},
        {1, QStringLiteral("S"), 180, -1, 2},
        {2, QStringLiteral("D"), ProjectTreeRecord::NoIcon, 0, 3},
        {3, QStringLiteral("E"), ProjectTreeRecord::NoIcon, -1, 0},
        {4, QStringLiteral("P"), 180, -1, 0},
    };
    d.RawScript = QStringLiteral("a\r\nb");
    // Each copy's device carries a six-byte id and one state per image byte; SmallBytes writes the
    // id and then the states.
    d.Copies = {copy(QStringLiteral("O"), {{{1, 2, 3, 4, 5, 6}, Bytes{4, 4, 4, 4, 4, 4, 5, 5, 5, 0x81}}}),
                copy(QStringLiteral("C"), {{{1, 2, 0, 0, 0, 7}, Bytes(10, 0)}})};
    d.ActiveCopy = 1;
    return d;
}

// Each tree record is led by one 0200 unit per level below the top, so G has none and P has four.
// The level cases below insert one more of these units.
const char* const SmallBytes = "4F7669726101"
                               "44696D6D6572 00 01"                    // library "Dimmer"
                               "01000000"                              // one device
                               "44696D6D6572 00"                       // its type
                               "010203040506 010101 AA"                // image
                               "0000"                                  // same-as table
                               "4700 0000 FFFF 01"                     // group G
                               "0200 5300 0000 B400 02"                // subgroup S, icon 180
                               "0200 0200 4400 0000 0000 03"           // device D, device 0
                               "0200 0200 0200 4500 0000 FFFF 00"      // sub-item E
                               "0200 0200 0200 0200 5000 0000 B400 00" // push button P
                               "0100"                                  // tree end
                               "0000"                                  // empty memo
                               "6100 0D00 0A00 6200 0000"              // raw script
                               "02000000"                              // two copies
                               "4F00 0000 010203040506 04040404040405050581"
                               "4300 0000 010200000007 00000000000000000000"
                               "01000000"; // active copy 1

// Fields are compared one by one rather than as whole structs, so a failure names the field, and
// for copies also the copy and device index.
void expectSame(const ProjectFileData& a, const ProjectFileData& b) {
    EXPECT_EQ(a.Library, b.Library);
    EXPECT_EQ(a.Devices, b.Devices);
    EXPECT_EQ(a.Tree, b.Tree);
    EXPECT_EQ(a.ProjMem, b.ProjMem);
    EXPECT_EQ(a.RawScript, b.RawScript);
    // Stopping here on a size mismatch keeps the indexed loops below from reading past either
    // side.
    ASSERT_EQ(a.Copies.size(), b.Copies.size());
    for (std::size_t c = 0; c < a.Copies.size(); ++c) {
        EXPECT_EQ(a.Copies[c].Name, b.Copies[c].Name);
        ASSERT_EQ(a.Copies[c].Devices.size(), b.Copies[c].Devices.size());
        for (std::size_t d = 0; d < a.Copies[c].Devices.size(); ++d) {
            EXPECT_EQ(a.Copies[c].Devices[d].DeviceID, b.Copies[c].Devices[d].DeviceID);
            EXPECT_EQ(a.Copies[c].Devices[d].ByteStates, b.Copies[c].Devices[d].ByteStates);
        }
    }
    EXPECT_EQ(a.ActiveCopy, b.ActiveCopy);
}

using Status = ProjectFileReadResult::Status;

} // namespace

TEST(ProjectFile, EmptyProjectBytes) {
    // The same bytes must both come out of the writer and read back to the same data.
    EXPECT_EQ(encodeProjectFile(emptyProject()), hex(EmptyBytes));
    Definitions defs;
    const auto read = decodeProjectFile(hex(EmptyBytes), defs.hooks());
    // The status is asserted first, so expectSame runs only on a read that succeeded.
    ASSERT_EQ(read.status, Status::Ok);
    expectSame(read.data, emptyProject());
}

TEST(ProjectFile, SmallProjectBytes) {
    EXPECT_EQ(encodeProjectFile(smallProject()), hex(SmallBytes));
    Definitions defs;
    const auto read = decodeProjectFile(hex(SmallBytes), defs.hooks());
    ASSERT_EQ(read.status, Status::Ok);
    expectSame(read.data, smallProject());
    // The library lists Dimmer once, so it is offered to the add hook exactly once.
    EXPECT_EQ(defs.added, QStringList{QStringLiteral("Dimmer")});
}

TEST(ProjectFile, EveryTruncationFails) {
    for (const char* file : {EmptyBytes, SmallBytes}) {
        const QByteArray bytes = hex(file);
        // Every proper prefix is tried, from zero bytes up to one byte short of the whole file.
        // Even a cut-off header counts as Damaged, not NotAProject.
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            Definitions defs;
            const auto read = decodeProjectFile(bytes.left(n), defs.hooks());
            EXPECT_EQ(read.status, Status::Damaged) << "cut at " << n;
            EXPECT_EQ(read.message(), QStringLiteral("Could not open project."));
            // A failed read leaves no partly filled devices or copies behind.
            EXPECT_TRUE(read.data.Devices.empty() && read.data.Copies.empty());
        }
    }
}

TEST(ProjectFile, HeaderMessages) {
    struct Case {
        const char* header;
        Status status;
        const char* message;
    };
    // Version bytes of 0 and of 2 are both reported as needing a newer program. A changed
    // signature, even one that differs from the real one in a single byte, is not a project at
    // all.
    const Case cases[] = {
        {"4F7669726100", Status::NewerVersion, "To open this project you need a newer version of Ovira."},
        {"4F7669726102", Status::NewerVersion, "To open this project you need a newer version of Ovira."},
        {"4F7649726101", Status::NotAProject, "This file is not a valid project."},
        {"504B03040A00", Status::NotAProject, "This file is not a valid project."},
    };
    for (const Case& c : cases) {
        QByteArray bytes = hex(EmptyBytes);
        // Only the six header bytes are swapped, so the rest is still a valid empty project and
        // the header alone decides the status.
        bytes.replace(0, 6, hex(c.header));
        Definitions defs;
        const auto read = decodeProjectFile(bytes, defs.hooks());
        EXPECT_EQ(read.status, c.status) << c.header;
        EXPECT_EQ(read.message(), QLatin1String(c.message)) << c.header;
    }
}

// Files that are long enough but describe something the project cannot hold.
TEST(ProjectFile, InconsistentContentIsRefused) {
    struct Case {
        const char* what;
        std::function<void(QByteArray&, Definitions&)> spoil;
    };
    // This is the offset where the device image starts in SmallBytes, after the header, library,
    // device count and type name.
    const qsizetype image = hex("4F7669726101 44696D6D6572 00 01 01000000 44696D6D6572 00").size();
    // This is the offset of node D's device index, four bytes past the start of its text D and
    // that text's end.
    const qsizetype deviceW = hex(SmallBytes).indexOf(hex("4400 0000")) + 4;
    const Case cases[] = {
        {"device index past the devices",
         [&](QByteArray& b, Definitions&) {
             // This sets device index 1, while the file holds only one device.
             b[deviceW] = 1;
         }},
        {"device node without device",
         [&](QByteArray& b, Definitions&) {
             // An index of -1 makes a device node that shows no device.
             b[deviceW] = char(0xFF), b[deviceW + 1] = char(0xFF);
         }},
        {"same-as names a missing event",
         [&](QByteArray& b, Definitions&) {
             // Past the 10 image bytes, this sets the second same-as entry to event 2, while
             // Dimmer has only events 0 and 1.
             b[image + 10 + 1] = 2;
         }},
        {"definition missing",
         [](QByteArray&, Definitions& d) {
             // The bytes stay untouched; the type simply has no shape any more.
             d.shapes.clear();
         }},
        {"definition grown",
         [](QByteArray&, Definitions& d) {
             // The definition now wants 11 image bytes, while the file holds 10.
             d.shapes[QStringLiteral("Dimmer")].EEPROMSize = 11;
         }},
        {"active copy past the copies",
         [](QByteArray& b, Definitions&) {
             // This is the low byte of the little-endian active copy at the file's end, now copy 2
             // of only two copies.
             b[b.size() - 4] = 2;
         }},
        {"negative active copy",
         [](QByteArray& b, Definitions&) {
             b.replace(b.size() - 4, 4, hex("FFFFFFFF"));
         }},
        {"tree skips a level",
         [](QByteArray& b, Definitions&) {
             // One more 0200 in front of E makes it level 4, right after D at level 2.
             b.replace(b.indexOf(hex("0200 0200 0200 4500")), 2, hex("0200 0200"));
         }},
        {"level beyond four",
         [](QByteArray& b, Definitions&) {
             // This moves P from level 4 to level 5.
             b.replace(b.indexOf(hex("0200 5000")), 2, hex("0200 0200"));
         }},
        {"huge device count",
         [](QByteArray& b, Definitions&) {
             // The first 01000000 in SmallBytes is the device count. It becomes the largest
             // positive 32-bit value, far more than the bytes after it could describe.
             b.replace(b.indexOf(hex("01000000")), 4, hex("FFFFFF7F"));
         }},
    };
    for (const Case& c : cases) {
        QByteArray bytes = hex(SmallBytes);
        Definitions defs;
        c.spoil(bytes, defs);
        EXPECT_EQ(decodeProjectFile(bytes, defs.hooks()).status, Status::Damaged) << c.what;
    }
}

// Files whose counts are backed by bytes, yet claim more than any project
// holds: each would cost many times its size in memory.
TEST(ProjectFile, CountsBeyondWhatAFileMayHoldAreRefused) {
    const QByteArray header = hex("4F7669726101");
    const QByteArray noTree = hex("0100 0000 0000"); // tree end, empty memo and script
    auto number = [](qint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto emptyCopies = [&](int count) {
        // Each empty copy takes two bytes, the end of its empty name, and has no byte states
        // because there are no devices; active copy 0 follows.
        return header + hex("01") + number(0) + noTree + number(count) + QByteArray(2 * count, 0) + number(0);
    };
    QByteArray manyTypes = header;
    // This writes one name more than MaxLibraryTypes, each ended by a zero byte; the 01 after them
    // closes the library, as in EmptyBytes.
    for (int i = 0; i <= ProjectFileFormat::MaxLibraryTypes; ++i)
        manyTypes += QStringLiteral("T%1").arg(i).toLatin1() + hex("00");
    manyTypes += hex("01") + number(0) + noTree + number(1) + hex("0000") + number(0);
    // These are level-0 records with empty text, one more than MaxTreeRecords. The manyDevices
    // file that follows backs its count with 2 << 20 = 2,097,152 filler bytes, so its refusal
    // cannot come from the file ending early.
    const QByteArray manyGroups = header + hex("01") + number(0) +
                                  hex("0000 FFFF 00").repeated(ProjectFileFormat::MaxTreeRecords + 1) +
                                  noTree + number(1) + hex("0000") + number(0);
    // Devices of a missing definition would fail anyway: the count alone is refused.
    const QByteArray manyDevices =
        header + hex("01") + number(ProjectFileFormat::MaxDevices + 1) + QByteArray(2 << 20, 'x');

    // Right at the limit a file of empty copies is still a project.
    Definitions defs;
    // Exactly MaxCopies still reads, so the limit itself is allowed and only one more is refused.
    const auto atLimit = decodeProjectFile(emptyCopies(ProjectFileFormat::MaxCopies), defs.hooks());
    ASSERT_EQ(atLimit.status, Status::Ok);
    EXPECT_EQ(atLimit.data.Copies.size(), std::size_t(ProjectFileFormat::MaxCopies));

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"more copies than a project may have", emptyCopies(ProjectFileFormat::MaxCopies + 1)},
                 {"more library types than the store holds", manyTypes},
                 {"more tree records than a project may have", manyGroups},
                 {"more devices than the tree can show", manyDevices}};
    for (const auto& c : cases) {
        Definitions d;
        const auto read = decodeProjectFile(c.bytes, d.hooks());
        EXPECT_EQ(read.status, Status::Damaged) << c.what;
        EXPECT_EQ(read.message(), QStringLiteral("Could not open project.")) << c.what;
        // However the read fails, no more library types than the limit ever reach the add hook.
        EXPECT_LE(d.added.size(), ProjectFileFormat::MaxLibraryTypes) << c.what;
    }
}

// A project whose raw script is `script`, written by hand: the writer
// refuses a script past its bound.
QByteArray projectWithRawScript(const QString& script) {
    // This encodes a valid project whose script is the placeholder @@, then swaps the
    // placeholder's UTF-16 bytes for the script's own code units. The script therefore never
    // passes through the writer's bound check.
    ProjectFileData d = smallProject();
    d.RawScript = QStringLiteral("@@");
    QByteArray bytes = encodeProjectFile(d).value_or(QByteArray());
    const QByteArray utf16(reinterpret_cast<const char*>(script.utf16()), script.size() * 2);
    // @@ appears in no other text of smallProject, so only the script is replaced.
    return bytes.replace(QByteArray("@\0@\0", 4), utf16);
}

// The raw script has a stated bound, in length, lines and line length: a
// file whose script is past any of them is not read (a long one is not even
// held in memory on the way), one right at them is.
TEST(ProjectFile, TheRawScriptIsReadUpToItsBound) {
    const TextBound& bound = RawUiScriptBound;
    const QString line = QStringLiteral("6162,0A0B01,,0C0D01,,,,,0E0F01:Button|0C0D0185-CPSS 01\r\n");
    const auto ofLength = [&](qsizetype length) {
        // Lines of a hundred characters: fewer than the lines allowed.
        const QString wide = line.left(line.size() - 2) + QString(100 - line.size(), QLatin1Char('w')) +
                             QStringLiteral("\r\n");
        // wide is the sample line padded with w to exactly 100 units, including its CR LF. Whole
        // copies of it come first, then x fills up to exactly length units: a length of 250 gives
        // two lines and 50 x.
        QString s = wide.repeated(length / wide.size());
        return s + QString(length - s.size(), QLatin1Char('x'));
    };
    const auto ofLines = [](qsizetype lines) {
        // This gives n lines, each ended by CR LF; appending a bare a starts line n+1.
        return QStringLiteral("a\r\n").repeated(lines);
    };
    const auto withLineOf = [&](qsizetype length) {
        // This gives a line of only y's of the given length, between two ordinary lines.
        return line + QString(length, QLatin1Char('y')) + QStringLiteral("\r\n") + line;
    };
    const struct {
        const char* what;
        QString script;
        bool read;
    } cases[] = {
        {"the whole length", ofLength(bound.Length), true},
        {"one character more", ofLength(bound.Length + 1), false},
        {"every line, the last with its break", ofLines(bound.Lines), true},
        {"one line more", ofLines(bound.Lines) + QStringLiteral("a"), false},
        {"the longest line", withLineOf(bound.LineLength), true},
        {"a line one longer", withLineOf(bound.LineLength + 1), false},
    };
    for (const auto& c : cases) {
        Definitions defs;
        const auto read = decodeProjectFile(projectWithRawScript(c.script), defs.hooks());
        if (c.read) {
            ASSERT_EQ(read.status, Status::Ok) << c.what;
            EXPECT_EQ(read.data.RawScript, c.script) << c.what;
            // The copies after the script still read, so reading stopped exactly at the script's
            // end.
            EXPECT_EQ(read.data.Copies.size(), 2u) << c.what << ": the file reads on after the script";
        } else {
            EXPECT_EQ(read.status, Status::Damaged) << c.what;
            EXPECT_EQ(read.message(), QStringLiteral("Could not open project.")) << c.what;
        }
    }
}

// Code units that the file takes as marks cannot be stored; every other is
// written, whatever the length of its text, the halves of a pair included.
TEST(ProjectFile, MarksCannotEnterTheTextsAndEveryOtherUnitIsWritten) {
    ProjectFileData d = smallProject();
    // Units 1 and 2 are dropped from tree texts, as the expected ABC shows.
    d.Tree[0].Text = QStringLiteral("A\u0001B\u0002C");
    // A text of three times the node text bound, and more, is written and read back whole, so that
    // bound does not cut texts in the file.
    d.Tree[3].Text = QString(NodeTextBound * 3 + 5, QLatin1Char('e'));
    // The surrogate pair takes units NodeTextBound-1 and NodeTextBound, so a cut at the bound
    // would split it; it must come back whole.
    d.Tree[4].Text = QString(NodeTextBound - 1, QLatin1Char('p')) + QStringLiteral("\U0001F600");
    // In the memo only the leading zero unit is lost, while units 1 and 2 survive.
    d.ProjMem = QString(QChar(0)) + QStringLiteral("memo\u0001\u0002");
    d.Copies[1].Name = QStringLiteral("x") + QChar(0);
    Definitions defs;
    const auto read = decodeProjectFile(*encodeProjectFile(d), defs.hooks());
    ASSERT_EQ(read.status, Status::Ok);
    EXPECT_EQ(read.data.Tree[0].Text, QStringLiteral("ABC"));
    EXPECT_EQ(read.data.Tree[3].Text, d.Tree[3].Text);
    EXPECT_EQ(read.data.Tree[4].Text, d.Tree[4].Text);
    EXPECT_EQ(read.data.ProjMem, QStringLiteral("memo\u0001\u0002"));
    EXPECT_EQ(read.data.Copies[1].Name, QStringLiteral("x"));
}

// Texts of any length are read whole from a file, which is read in blocks:
// each text here runs over several of them, starting at an even and at an
// odd place of the file.
TEST(ProjectFile, LongTextsAreReadWholeFromAFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Long.ovp"));
    // Code units cycle through 40 values starting at first, so a unit that is shifted or dropped
    // shows up as a mismatch.
    const auto text = [](qsizetype length, char16_t first) {
        QString s(length, Qt::Uninitialized);
        for (qsizetype i = 0; i < length; ++i)
            s[i] = QChar(char16_t(first + i % 40));
        return s;
    };
    for (const QString& type : {QStringLiteral("Dimmer"), QStringLiteral("Dimmer7")}) {
        ProjectFileData d = smallProject();
        // The library's and the devices' names are one byte a character:
        // the other type shifts every later text by one byte.
        d.Library[0] = type;
        d.Devices[0].DeviceType = type;
        d.Tree[0].Text = text(300'000, u'g');
        d.Tree[2].Text = text(70'000, u'\u0101');
        d.Tree[3].Text = text(100'000, u'e');
        d.ProjMem = text(500'000, u'\u4e00') + QStringLiteral("\r\n") + text(131'073, u'm');
        d.Copies[0].Name = text(200'001, u'c');
        // This goes through a real file, so the reading in blocks is exercised, not just decoding
        // from memory.
        ASSERT_TRUE(saveProjectFile(path, d, false)) << type.toStdString();
        Definitions defs;
        // Without this shape, the Dimmer7 round would fail as a missing definition.
        defs.shapes.insert(QStringLiteral("Dimmer7"), {10, 2});
        const auto read = readProjectFile(path, defs.hooks());
        ASSERT_EQ(read.status, Status::Ok) << type.toStdString();
        // ProjectFileView::of is given the tree as a vector, so the tree that was read is copied
        // into one before re-encoding.
        const std::vector<ProjectTreeRecord> tree(read.data.Tree.begin(), read.data.Tree.end());
        expectSame(read.data, d);
        // Re-encoding what was read must give the same bytes as encoding the original.
        EXPECT_EQ(encodeProjectFile(ProjectFileView::of(read.data, tree)), encodeProjectFile(d));
    }
}

TEST(ProjectFile, WriterRefusesWhatCannotBeReadBack) {
    struct Case {
        const char* what;
        std::function<void(ProjectFileData&)> spoil;
    };
    const Case cases[] = {
        {"copy without the device",
         [](ProjectFileData& d) {
             // The second copy now lacks the project's only device.
             d.Copies[1].Devices.clear();
         }},
        {"states shorter than the image",
         [](ProjectFileData& d) {
             ByteStateRuns& states = d.Copies[0].Devices[0].ByteStates;
             Bytes shorter = states.toBytes();
             shorter.pop_back();
             // This leaves one state fewer than the 10 image bytes.
             states.assign(shorter);
         }},
        {"no copies",
         [](ProjectFileData& d) {
             d.Copies.clear();
         }},
        {"active copy outside",
         [](ProjectFileData& d) {
             // This sets index 2, while only copies 0 and 1 exist.
             d.ActiveCopy = 2;
         }},
        {"device node without device",
         [](ProjectFileData& d) {
             d.Tree[2].DeviceIndex = -1;
         }},
        {"two nodes show one device",
         [](ProjectFileData& d) {
             // This adds a second node showing device 0, which D already shows.
             d.Tree.push_back({2, QStringLiteral("D2"), ProjectTreeRecord::NoIcon, 0, 4});
         }},
        {"library name with a mark byte",
         [](ProjectFileData& d) {
             d.Library[0] += QChar(1);
         }},
        {"type name with an end byte",
         [](ProjectFileData& d) {
             d.Devices[0].DeviceType += QChar(0);
         }},
        {"more copies than a file may hold",
         [](ProjectFileData& d) {
             // The list is padded with copies of the first copy until it is one over the limit.
             d.Copies.resize(ProjectFileFormat::MaxCopies + 1, d.Copies[0]);
         }},
        {"a raw script past its bound",
         [](ProjectFileData& d) {
             // This is a single line one unit longer than the line bound.
             d.RawScript = QString(RawUiScriptBound.LineLength + 1, QLatin1Char('x'));
         }},
        {"a library type's name past its bound",
         [](ProjectFileData& d) {
             d.Library.append(QString(TypeNameBound + 1, QLatin1Char('T')));
         }},
        {"a device's type name past its bound",
         [](ProjectFileData& d) {
             d.Devices[0].DeviceType = QString(TypeNameBound + 1, QLatin1Char('T'));
         }},
    };
    for (const Case& c : cases) {
        ProjectFileData d = smallProject();
        c.spoil(d);
        // Refusal comes as an empty optional, not as bytes the reader would then reject.
        EXPECT_FALSE(encodeProjectFile(d).has_value()) << c.what;
    }
}

TEST(ProjectFile, SavingKeepsTheOldFileAndMakesABackup) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("House.ovp"));
    // With no earlier file there is nothing to back up, so no .bak appears yet.
    ASSERT_TRUE(saveProjectFile(path, emptyProject(), true));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bak")));
    ASSERT_TRUE(saveProjectFile(path, smallProject(), true));
    // The third save backs up the file the second save wrote, so the backup holds SmallBytes.
    ASSERT_TRUE(saveProjectFile(path, smallProject(), true));

    QFile backup(path + QStringLiteral(".bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), hex(SmallBytes));

    ProjectFileData broken = emptyProject();
    broken.Copies.clear();
    // An empty copy list makes encoding fail, and the file on disk stays as the last good save.
    EXPECT_FALSE(saveProjectFile(path, broken, false));
    Definitions defs;
    const auto read = readProjectFile(path, defs.hooks());
    ASSERT_EQ(read.status, Status::Ok);
    expectSame(read.data, smallProject());
    // Only the project and its .bak remain in the folder.
    EXPECT_EQ(folderEntries(dir.path()).size(), 2) << "no temporary file is left behind";

    EXPECT_FALSE(saveProjectFile(dir.filePath(QStringLiteral("missing/House.ovp")), emptyProject(), false));
    // A missing file reads as Damaged, the same status as a cut-off one.
    EXPECT_EQ(readProjectFile(dir.filePath(QStringLiteral("nothing.ovp")), defs.hooks()).status,
              Status::Damaged);
}

// A disk that fills up in the middle of a save: the child process may write
// far less than the project holds, so both the backup copy and the new
// project fail part way.
TEST(ProjectFile, AFullDiskLosesNeitherTheProjectNorItsBackup) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("House.ovp"));
    ProjectFileData large = smallProject();
    // This is 200,000 characters, which is 400,000 bytes in UTF-16, against the 64 KiB limit set
    // in the child.
    large.ProjMem = QStringLiteral("a line of the memo\r\n").repeated(10000);
    ProjectFileData larger = large;
    // This differs from large, so the check below can tell whether the new save landed.
    larger.RawScript = QStringLiteral("more");
    ASSERT_TRUE(saveProjectFile(path, smallProject(), true));
    ASSERT_TRUE(saveProjectFile(path, large, true)); // the backup holds the small project

    // The file size limit is set only in a forked child, so the test process itself keeps writing
    // normally.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of killing
        const rlimit small{64 * 1024, 64 * 1024};
        // RLIMIT_FSIZE caps every file the child writes at 64 KiB.
        setrlimit(RLIMIT_FSIZE, &small);
        // Exit status 0 means the save reported failure, which is what the parent expects.
        _exit(saveProjectFile(path, larger, true) ? 1 : 0);
    }
    int status = 0;
    // This waits for the child and checks that it ended through _exit rather than by a signal.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a save that could not be written reports failure";

    Definitions defs;
    const auto project = readProjectFile(path, defs.hooks());
    ASSERT_EQ(project.status, Status::Ok);
    // Whole encodings are compared, so a change in any field shows.
    EXPECT_TRUE(encodeProjectFile(project.data) == encodeProjectFile(large)) << "the project is the old one";
    const auto old = readProjectFile(path + QStringLiteral(".bak"), defs.hooks());
    ASSERT_EQ(old.status, Status::Ok) << "the old backup is still there, whole";
    expectSame(old.data, smallProject());
    EXPECT_EQ(folderEntries(dir.path()).size(), 2) << "nothing half-written is left behind";
}

// A save writes the project and its backup and nothing else: a user's files
// beside them, with the names of the side files of earlier versions among
// them, stay as they were.
TEST(ProjectFile, ASaveTouchesNoOtherFileBesideTheProject) {
    // The same checks run with backups on and off.
    for (const bool backups : {true, false}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("House.ovp"));
        ASSERT_TRUE(saveProjectFile(path, emptyProject(), backups));
        // These names look like temporary or side files of a save; a save must neither overwrite
        // nor remove them.
        const QStringList mine{QStringLiteral("House.ovp.saving"), QStringLiteral("House.ovp.bak.saving"),
                               QStringLiteral(".House.ovp.swp")};
        for (const QString& name : mine) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("mine: " + name.toUtf8());
        }
        ASSERT_TRUE(saveProjectFile(path, smallProject(), backups));
        ProjectFileData broken = emptyProject();
        broken.Copies.clear();
        // A failed save must leave them alone as well.
        EXPECT_FALSE(saveProjectFile(path, broken, backups));

        for (const QString& name : mine)
            EXPECT_EQ(fileBytes(dir.filePath(name)), "mine: " + name.toUtf8()) << "backups " << backups;
        QStringList expected = mine + QStringList{QStringLiteral("House.ovp")};
        if (backups)
            expected.append(QStringLiteral("House.ovp.bak"));
        // The comparison needs folderEntries to list the names in this sorted order.
        expected.sort();
        EXPECT_EQ(folderEntries(dir.path()), expected) << "backups " << backups;
    }
}
