/*
 * Runs ProgrammingJob offline with the programmers that write files, and checks the shown tasks,
 * the written files, the byte states left in the active copy and the project's modified flag.
 * Bootlyn writes one bootlyn.txt script into a folder named after the project file, so Villa.ovp
 * gives Villa. Manual writes each device's data file into a folder named from its node text. A
 * device whose definition offers no protocol the chosen programmer uses gets a FAILED task, and
 * the run goes on; an untitled project stops at the first task.
 */
#include "link/ProgTestProject.h"

#include "link/programming/ProgrammerChoices.h"
#include "link/programming/ProgrammingJob.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/FileBytes.h"
#include "support/FolderEntries.h"

#include <gtest/gtest.h>

using namespace progtest;

namespace {

// Each task's text as shown, with the status the job appends.
QStringList shownTasks(const ProgrammingJob& job) {
    QStringList lines;
    for (int i = 0; i < job.tasks().size(); ++i)
        lines << job.tasks().displayText(i);
    return lines;
}

// Three devices: "Lamp [1]" (three changed fixed bytes), "Dimmer: B" (event
// records at 14 and 15 and two chain pointers at 10 and 11, already in the
// device), and "C", whose definition speaks no protocol of ours.
struct BootlynProject {
    // Holds the project file; the job's output folder is made beside it, and everything goes when
    // the fixture does.
    QTemporaryDir tmp;
    Project p;
    BootlynProject() {
        p.setFileName(tmp.path() + "/Villa.ovp");
        // Lamp writes at most two bytes per line and Dimmer offers two protocols. Other offers
        // none that Bootlyn uses, which makes C fail.
        addDefinition(p, "Lamp", 12, "Protocols=tvnw1\nMaxWrEEBytesAtOnce=2");
        addDefinition(p, "Dimmer", 20, "Protocols=tvnt1,tvnw1");
        addDefinition(p, "Other", 12, "Protocols=tvnt2");
        addDevice(p, "Lamp", 12, {1, 2, 3});
        p.device(0).tvnwBufferSize = 8;
        const int b = addDevice(p, "Dimmer", 20, {1, 2, 4});
        TDeviceItem& dimmer = p.device(b);
        dimmer.tvnwBufferSize = 8;
        dimmer.EEPROMFreeStart = 14;
        dimmer.BytesToZeroBeforeProg = {10, 11};
        // Bytes 12, 14 and 15 lack the 0x80 bit and are written. Bytes 10 and 11 are listed to be
        // zeroed before programming, so they are written too, although they read 0x81.
        for (int a = 9; a < 14; ++a)
            p.setActiveByteState(b, a, 0x83);
        p.setActiveByteState(b, 10, 0x81);
        p.setActiveByteState(b, 11, 0x81);
        p.setActiveByteState(b, 12, 0x03);
        p.setActiveByteState(b, 14, 0x01);
        p.setActiveByteState(b, 15, 0x01);
        for (int a = 16; a < 20; ++a)
            p.setActiveByteState(b, a, 0x00);
        addDevice(p, "Other", 12, {1, 2, 5});
    }
    ProgrammingOptions options(int programmer) const {
        ProgrammingOptions o;
        o.programmer = programmer;
        o.nodeTexts = {"Lamp [1]", "Dimmer: B", "C"};
        return o;
    }
    QString out() const { return tmp.path() + "/Villa"; }
};

} // namespace

TEST(FileTransferJob, BootlynScriptOfASmallProject) {
    BootlynProject f;
    ProgrammingJob job(f.p, f.options(ProgrammerChoices::Bootlyn));
    runOffline(job);

    EXPECT_EQ(shownTasks(job), QStringList({"Establishing Connection   [DONE]", "Preparing Data   [DONE]",
                                            "Listing Devices   [DONE]", "Programming Lamp [1]   [DONE]",
                                            "Programming Dimmer: B   [DONE]",
                                            "Selected programmer can not program C.   [FAILED]"}));
    // Each device opens with S and its node text and closes with its address followed by 04. Each
    // write line carries the address, start byte, count and image data, e.g. 0x19 0x1A for bytes 9
    // and 10. Lamp's three bytes split 2 + 1. Dimmer first zeroes 10 and 11, writes 14 and 15,
    // then 10 to 12 with their values. A blank line ends the file.
    const QByteArray expected = "SLamp [1]\r\n"
                                "010203010902191A-DELAY500-010203000902W010203800902191A\r\n"
                                "010203010B011B-DELAY500-010203000B01W010203800B011B\r\n"
                                "01020304\r\n"
                                "SDimmer: B\r\n"
                                "010204010A0100-DELAY500-010204000A01W010204800A0100\r\n"
                                "010204010B0100-DELAY500-010204000B01W010204800B0100\r\n"
                                "010204010E011E-DELAY500-010204000E01W010204800E011E\r\n"
                                "010204010F011F-DELAY500-010204000F01W010204800F011F\r\n"
                                "010204010A011A-DELAY500-010204000A01W010204800A011A\r\n"
                                "010204010B011B-DELAY500-010204000B01W010204800B011B\r\n"
                                "010204010C011C-DELAY500-010204000C01W010204800C011C\r\n"
                                "01020404\r\n"
                                "\r\n";
    EXPECT_EQ(fileBytes(f.out() + "/bootlyn.txt"), expected);

    // Written states gain 0x80, so Dimmer's 0x03 becomes 0x83 and 0x01 becomes 0x81, which marks
    // the project modified.
    const Bytes lampStates{4, 4, 4, 4, 4, 4, 0x85, 0x85, 0x85, 0x83, 0x83, 0x83};
    EXPECT_EQ(f.p.copies().active().Devices[0].ByteStates.toBytes(), lampStates);
    const Bytes dimmerStates{4,    4,    4,    4,    4,    4,    0x85, 0x85, 0x85, 0x83,
                             0x81, 0x81, 0x83, 0x83, 0x81, 0x81, 0,    0,    0,    0};
    EXPECT_EQ(f.p.copies().active().Devices[1].ByteStates.toBytes(), dimmerStates);
    EXPECT_TRUE(f.p.isModified());

    // The written bytes now count as in the devices: only C is left.
    ProgrammingJob again(f.p, f.options(ProgrammerChoices::Bootlyn));
    runOffline(again);
    EXPECT_EQ(shownTasks(again).mid(3), QStringList({"Selected programmer can not program C.   [FAILED]"}));
    // With nothing to write, the script holds only the closing blank line.
    EXPECT_EQ(fileBytes(f.out() + "/bootlyn.txt"), QByteArray("\r\n"));
}

TEST(FileTransferJob, AllBytesWithoutOnlyChangesAndOneDataBytePerPacketWithoutBuffer) {
    BootlynProject f;
    // Without a buffer, each line carries one data byte although the definition allows two. With
    // onlyChanges off, bytes 9 to 11 are all written, while byte 6, set to 0x85, is still left
    // out.
    f.p.device(0).tvnwBufferSize = 0; // the definition gives none
    f.p.setActiveByteState(0, 6, 0x85);
    ProgrammingOptions o = f.options(ProgrammerChoices::Bootlyn);
    o.onlyChanges = false;
    o.onlySelected = true;
    o.selection = std::vector<bool>{true, false, false};
    ProgrammingJob job(f.p, o);
    runOffline(job);
    EXPECT_EQ(job.script(), QStringList({"SLamp [1]",
                                         "0102030109011"
                                         "9-DELAY500-010203000901W0102038009011"
                                         "9",
                                         "010203010A011A-DELAY500-010203000A01W010203800A011A",
                                         "010203010B011B-DELAY500-010203000B01W010203800B011B", "01020304"}));
    // Three fixed tasks plus Lamp's; the unselected devices, C included, get none.
    EXPECT_EQ(job.tasks().size(), 4);
}

TEST(FileTransferJob, OnlySelectedWithoutSelectionListsNothing) {
    BootlynProject f;
    ProgrammingOptions o = f.options(ProgrammerChoices::Bootlyn);
    o.onlySelected = true;
    ProgrammingJob job(f.p, o);
    runOffline(job);
    EXPECT_EQ(shownTasks(job), QStringList({"Establishing Connection   [DONE]", "Preparing Data   [DONE]",
                                            "Listing Devices   [DONE]"}));
    // The file is still written, holding only the closing blank line, and no state changes.
    EXPECT_EQ(fileBytes(f.out() + "/bootlyn.txt"), QByteArray("\r\n"));
    EXPECT_FALSE(f.p.isModified());
}

TEST(FileTransferJob, UntitledProjectWritesNothingAndSaysWhy) {
    for (const int programmer : {ProgrammerChoices::Bootlyn, ProgrammerChoices::Manual}) {
        BootlynProject f;
        f.p.setFileName({});
        ProgrammingJob job(f.p, f.options(programmer));
        QStringList errors;
        QObject::connect(&job, &ProgrammingJob::errorMessage, [&](const QString& m) { errors << m; });
        runOffline(job);
        // Without a file name the first task fails, the others are never run, one message asks to
        // save, and no file or folder is made.
        EXPECT_EQ(shownTasks(job),
                  QStringList({"Establishing Connection   [FAILED]", "Preparing Data", "Listing Devices"}));
        ASSERT_EQ(errors.count(), 1);
        EXPECT_TRUE(errors.at(0).contains("Save the project"));
        EXPECT_EQ(folderEntries(f.tmp.path()), QStringList());
        EXPECT_FALSE(f.p.isModified());
    }
}

TEST(FileTransferJob, ManualFoldersAndAFailingDeviceGoesOn) {
    QTemporaryDir tmp;
    Project p;
    p.setFileName(tmp.path() + "/Villa.ovp");
    addDefinition(p, "Lamp", 12, "Protocols=tvnt1,file(dev.bin;Loader A)");
    addDefinition(p, "Bus", 12, "Protocols=tvnw1");
    addDevice(p, "Lamp", 12, {1, 2, 3});
    addDevice(p, "Lamp", 12, {1, 2, 4});
    addDevice(p, "Lamp", 12, {1, 2, 5});
    addDevice(p, "Bus", 12, {1, 2, 6});
    ProgrammingOptions o;
    o.programmer = ProgrammerChoices::Manual;
    o.nodeTexts = {"Kitchen: Light*1", "..", "Hall", "Relay"};
    ProgrammingJob job(p, o);
    QStringList log;
    QObject::connect(&job, &ProgrammingJob::logLine, [&](const QString& m) { log << m; });
    runOffline(job);
    EXPECT_EQ(shownTasks(job).mid(3), QStringList({"Programming Kitchen: Light*1   [DONE]",
                                                   "Programming ..   [FAILED]", "Programming Hall   [DONE]",
                                                   "Selected programmer can not program Relay.   [FAILED]"}));
    // Node texts become folder names with ':' and '*' dropped, so "Kitchen: Light*1" gives
    // "Kitchen Light1". ".." is refused with one log line, and the run goes on.
    EXPECT_EQ(log.count(), 1);
    EXPECT_EQ(QDir(tmp.path() + "/Villa").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"Hall", "Kitchen Light1"}));
    // dev.bin, named in the definition's file protocol, holds the whole 12-byte image of the
    // device at 1.2.5.
    EXPECT_EQ(fileBytes(tmp.path() + "/Villa/Hall/dev.bin"), QByteArray::fromHex("010203040506010205191A1B"));
    EXPECT_EQ(state(p, 1, 9), ByteState::Definition); // the refused one stays to be written
    EXPECT_EQ(state(p, 2, 9), 0x83);
    EXPECT_FALSE(QFile::exists(tmp.path() + "/Villa/bootlyn.txt"));
}

TEST(FileTransferJob, ARunAcrossFFIsSplitIntoBothAddressForms) {
    QTemporaryDir tmp;
    Project p;
    p.setFileName(tmp.path() + "/Villa.ovp");
    addDefinition(p, "Big", 0x104, "Protocols=tvnw1\nMaxWrEEBytesAtOnce=8");
    addDevice(p, "Big", 0x104, {1, 2, 3});
    p.device(0).tvnwBufferSize = 16;
    for (int a = 6; a < 0x104; ++a)
        p.setActiveByteState(0, a, a >= 0xFE && a <= 0x101 ? 0x03 : (a < 9 ? 0x85 : 0x83));
    ProgrammingOptions o;
    o.programmer = ProgrammerChoices::Bootlyn;
    o.nodeTexts = {"Big"};
    ProgrammingJob job(p, o);
    // The four bytes would fit one line by size, but the run is split at 0xFF. The first part uses
    // the one-byte address form, and the part from 0x100 the form whose address takes two bytes.
    runOffline(job);
    // The image holds 0x10 + a, so 0x0E 0x0F at FE, FF and 0x10 0x11 at 100, 101.
    EXPECT_EQ(job.script(),
              QStringList({"SBig", "01020301FE020E0F-DELAY500-01020300FE02W01020380FE020E0F",
                           "0102030301000210 11-DELAY500-0102030201000 2W010203820100021011", "01020304"})
                  .replaceInStrings(" ", ""));
}
