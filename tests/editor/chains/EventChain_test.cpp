/*
 * Tests EventsLst2EEPROM, which compiles each device's EventsC lines into linked command records
 * in its EEPROM image and sets byte states. It also tests decodeAllDeviceEvents, which reads the
 * chains back into lines, along with DeviceAddressIndex and GetCommandInputSizes. Devices come
 * from addTestDevice with a definition built here. FakeNames supplies the names that appear in the
 * list of commands that did not fit. Each event's pointer sits at its CAdr. Records fill the free
 * bytes after the pointers, and each record ends with a pointer to the next record, or 0 at the
 * end of its list.
 */
#include "common/HexText.h"
#include "editor/chains/EventChain.h"

#include "QtPrinters.h"
#include "editor/TestDevices.h"
#include "editor/chains/CommandInputSizes.h"
#include "editor/chains/CommandLine.h"
#include "editor/project/DeviceAddressIndex.h"

#include <gtest/gtest.h>

namespace {

// cadr is where the event's pointer sits; 0 gives the event no pointer.
struct EventDef {
    QString name;
    int cadr;
};

// A definition with the given image size and events, two public variables
// and a few commands and a broadcast with their data sizes.
QByteArray definition(int size, const QList<EventDef>& events, int buffer = 0) {
    QString text = QString("[General]\nEEPROMSize=%1\ntvnwBufferSize=%2\n[Events]\nCount=%3\n")
                       .arg(size)
                       .arg(buffer)
                       .arg(events.size());
    for (int e = 0; e < events.size(); ++e)
        text += QString("Evnt%1Name=%2\nEvnt%1CAdr=%3\n").arg(e).arg(events[e].name).arg(events[e].cadr);
    // Commands whose sizes are exercised below: Toggle 33 takes 2-6 bytes, Set 5 takes exactly 7,
    // Off 3 has no size, Fill 40 a size above one byte, Odd 41 a three-part size, and Pulse 17 one
    // byte. Broadcast Scene 12 takes 1-3.
    text += "[PublicVars]\nCount=2\nVar0Name=Level\nVar1Name=V\n"
            "[Commands]\nCount=6\n"
            "Cmd0Name=Toggle\nCmd0Valu=33\nCmd0InSz=2-6\n"
            "Cmd1Name=Set\nCmd1Valu=5\nCmd1InSz=7\n"
            "Cmd2Name=Off\nCmd2Valu=3\n"
            "Cmd3Name=Fill\nCmd3Valu=40\nCmd3InSz=300\n"
            "Cmd4Name=Odd\nCmd4Valu=41\nCmd4InSz=2-6-8\n"
            "Cmd5Name=Pulse\nCmd5Valu=17\nCmd5InSz=1\n"
            "[Broadcast]\nCount=1\nMsg0Name=Scene\nMsg0Valu=12\nMsg0InSz=1-3\n";
    return text.toLatin1();
}

Bytes slice(const Project& project, int device, int from, int count) {
    const Bytes& image = project.device(device).EEPROM;
    return Bytes(image.begin() + from, image.begin() + from + count);
}

// Collects the active copy's state of each byte, so that the states of a region compare as one
// Bytes value.
Bytes states(const Project& project, int device, int from, int count) {
    Bytes result;
    for (int i = from; i < from + count; ++i)
        result.push_back(project.copies().GetActiveEEByteState(device, i));
    return result;
}

class EventChainTest : public ::testing::Test {
protected:
    int add(const QString& type, const QByteArray& ini, quint8 g, quint8 s, quint8 d) {
        EXPECT_TRUE(project.store().LoadDeviceIniFromBytes(type, ini));
        const int index = addTestDevice(project, type, g, s, d);
        // Every device is House::Hall::type, so an entry in notFitted reads
        // House::Hall::type::event.
        names.devices[index] = {"House", "Hall", type, {}};
        return index;
    }
    QStringList& lines(int device) { return project.device(device).EventsC; }
    ChainCompileResult compile() { return EventsLst2EEPROM(project, names); }

    Project project;
    FakeNames names;
};

TEST_F(EventChainTest, OneBytePointersLinkRecordsAndShareSameAsLists) {
    const int lamp = add("Lamp", definition(64, {{"Press", 9}, {"Release", 10}, {"Hold", 11}}), 1, 2, 3);
    // Press's first command goes to 5.6.7 with code 11, data AA and variable V. V is data byte 1,
    // which gives mask 02, and it is Vars index 1. Hold's same-as value of 0 makes it share
    // Press's list.
    lines(lamp) = {"-Press", "020605060711aa<V>", "00000000000C", "-Release", "-Hold"};
    project.device(lamp).EventSameAs[2] = 0;

    const ChainCompileResult result = compile();
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.notFitted.isEmpty());
    // pointers, then the record at 12 (target, mask 02, n + 1, code, AA, index 01, next 21),
    // then the broadcast record at 21 ending the list
    const Bytes expected{0x0C, 0x00, 0x0C, 0x05, 0x06, 0x07, 0x02, 0x03, 0x11, 0xAA,
                         0x01, 0x15, 0x00, 0x00, 0x00, 0x00, 0x01, 0x0C, 0x00, 0xFF};
    EXPECT_EQ(slice(project, lamp, 9, 20), expected);
    // The used pointers and the 16 record bytes share one state, the empty Release pointer has
    // another, and byte 28, past the chain, keeps its unset state.
    Bytes kinds{1, 3, 1};
    kinds.insert(kinds.end(), 16, 1);
    kinds.push_back(0);
    EXPECT_EQ(states(project, lamp, 9, 20), kinds);
}

TEST_F(EventChainTest, TwoBytePointersFillTheFirstGapThatFits) {
    const int big = add("Big", definition(300, {{"A", 9}, {"B", 11}}), 1, 1, 1);
    // Byte 21 stays out of the free area, so records must be placed around it.
    project.SetEEPROMByte(big, 21, 0x55, ByteState::Definition); // a fixed field inside the free area
    lines(big) = {"-A", "030301010105010203", "00000000000C", "-B"};

    ASSERT_TRUE(compile().notFitted.isEmpty());
    // A's first record does not fit in 13..20 and goes to 22; the second fits the gap.
    EXPECT_EQ(slice(project, big, 9, 4), (Bytes{0x00, 0x16, 0x00, 0x00}));
    EXPECT_EQ(slice(project, big, 13, 8), (Bytes{0x00, 0x00, 0x00, 0x00, 0x01, 0x0C, 0x00, 0x00}));
    // A's first record needs 11 bytes (three address bytes, mask, length, code, three data bytes
    // and a two-byte next), which is more than the 8-byte gap at 13..20. The broadcast record
    // needs exactly 8, and its next 00 0D points back to 13.
    EXPECT_EQ(slice(project, big, 21, 12),
              (Bytes{0x55, 0x01, 0x01, 0x01, 0x00, 0x04, 0x05, 0x01, 0x02, 0x03, 0x00, 0x0D}));
    EXPECT_EQ(states(project, big, 11, 2), (Bytes{3, 3}));
}

TEST_F(EventChainTest, PointerWidthFollowsTheImageSize) {
    struct Case {
        int size;
        Bytes bytes; // from the pointer at 9: pointer, record, next pointer
    };
    // At 256 bytes the pointer is one byte, so the record starts at 10 and ends with a one-byte
    // 00. At 257 the pointer takes two bytes, and the record starts at 11 and ends with 00 00.
    const Case cases[] = {
        {256, {0x0A, 0x01, 0x02, 0x03, 0x00, 0x01, 0x03, 0x00}},
        {257, {0x00, 0x0B, 0x01, 0x02, 0x03, 0x00, 0x01, 0x03, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        Project p;
        ASSERT_TRUE(p.store().LoadDeviceIniFromBytes("T", definition(c.size, {{"E", 9}})));
        const int d = addTestDevice(p, "T", 1, 1, 1);
        p.device(d).EventsC = {"-E", "000001020303"};
        ASSERT_TRUE(EventsLst2EEPROM(p, names).ok());
        EXPECT_EQ(slice(p, d, 9, int(c.bytes.size())), c.bytes) << c.size;
    }
}

TEST_F(EventChainTest, CommandsThatDoNotFitAreListedAndTheChainStaysWhole) {
    // 14 free bytes (12..25): exactly two records without data
    const int lamp = add("Lamp", definition(26, {{"Press", 9}, {"Release", 10}, {"Hold", 11}}), 1, 2, 3);
    // A record without data takes seven bytes, so Press's fills 12..18 and Release's first fills
    // 19..25. Release's second record, eight bytes with data 1a, and Hold's record then find no
    // room. Each listed entry gives 00 followed by the command's data.
    lines(lamp) = {"-Press",         "000001020303", "-Release",    "000001020303",
                   "0101010203051a", "-Hold",        "000001020303"};

    const ChainCompileResult result = compile();
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.notFitted,
              QStringList({"House::Hall::Lamp::Release>>001a", "House::Hall::Lamp::Hold>>00"}));
    EXPECT_EQ(slice(project, lamp, 9, 3), (Bytes{0x0C, 0x13, 0x00}));
    EXPECT_EQ(project.device(lamp).EEPROM[25], 0x00); // Release's only record ends its list
    EXPECT_EQ(project.copies().GetActiveEEByteState(lamp, 11), ByteState::Definition);
}

TEST_F(EventChainTest, DataThatNoRecordCanHoldIsListedLikeAFullImage) {
    const int big = add("Big", definition(1024, {{"A", 9}}), 1, 1, 1);
    // 255 data bytes plus the code make a length of 256, which a one-byte length field cannot
    // hold. The command is therefore listed even though the 1024-byte image has room.
    const QString data = QString("AB").repeated(255);
    lines(big) = {"-A", "FFFF0102032A" + data};

    const ChainCompileResult result = compile();
    EXPECT_EQ(result.notFitted, QStringList("House::Hall::Big::A>>00" + data));
    // The pointer stays 00 00, and byte 11, never written, keeps the FF the image was filled with.
    EXPECT_EQ(slice(project, big, 9, 3), (Bytes{0x00, 0x00, 0xFF}));
}

TEST_F(EventChainTest, SameAsReferencesAreResolvedOrTakenAsOwnLists) {
    struct Case {
        const char* what;
        Bytes sameAs;
        Bytes pointers; // the bytes at 9, 10, 11
    };
    // Event k has one command when listed; its record lands at 12, 19, 26 in turn.
    const Case cases[] = {
        {"an earlier event uses a later one's list", {1, 1, 2}, {19, 19, 26}},
        {"a reference to a reference is followed", {1, 2, 2}, {26, 26, 26}},
        {"a value that names no event is the own list", {7, 1, 2}, {12, 19, 26}},
        {"an event without a chain cannot lend its list", {3, 1, 2}, {12, 19, 26}},
        {"a cycle of references keeps the own lists", {1, 0, 2}, {12, 19, 26}},
    };
    // With {1, 2, 2}, E0 leads to E1 and E1 to E2, so all three pointers take E2's record at 26.
    for (const Case& c : cases) {
        Project p;
        ASSERT_TRUE(p.store().LoadDeviceIniFromBytes(
            "T", definition(64, {{"E0", 9}, {"E1", 10}, {"E2", 11}, {"NoChain", 0}})));
        const int d = addTestDevice(p, "T", 1, 1, 1);
        p.device(d).EventsC = {"-E0", "000001020300", "-E1",     "000001020301",
                               "-E2", "000001020302", "-NoChain"};
        for (int e = 0; e < 3; ++e)
            p.device(d).EventSameAs[e] = c.sameAs[e];
        ASSERT_TRUE(EventsLst2EEPROM(p, names).ok());
        // own lines of a same-as event are still laid out, in index order
        EXPECT_EQ(slice(p, d, 9, 3), c.pointers) << c.what;
    }
}

TEST_F(EventChainTest, EventsWhoseNamesDifferInCaseShareTheFirstList) {
    // The event names differ only in case, and headers match ignoring case, so "-press" finds
    // Press's lines. Both records, at 11 and 18, carry code 11, and code 22 appears in neither.
    const int d = add("T", definition(64, {{"Press", 9}, {"press", 10}}), 1, 1, 1);
    lines(d) = {"-Press", "000001020311", "-press", "000001020322"};
    ASSERT_TRUE(compile().ok());
    EXPECT_EQ(slice(project, d, 9, 2), (Bytes{11, 18}));
    EXPECT_EQ(project.device(d).EEPROM[11 + 5], 0x11);
    EXPECT_EQ(project.device(d).EEPROM[18 + 5], 0x11);
}

TEST_F(EventChainTest, AListThatBecameEmptyGetsTheEmptyPointer) {
    const int d = add("T", definition(64, {{"E", 9}}), 1, 1, 1);
    lines(d) = {"-E", "000001020303"};
    ASSERT_TRUE(compile().ok());
    // The one record follows its pointer at 10, and the pointer takes the user-data state.
    // Emptying the list puts 0 back with the definition state.
    EXPECT_EQ(project.device(d).EEPROM[9], 10);
    EXPECT_EQ(project.copies().GetActiveEEByteState(d, 9), ByteState::UserData);
    lines(d) = {"-E"};
    ASSERT_TRUE(compile().ok());
    EXPECT_EQ(project.device(d).EEPROM[9], 0);
    EXPECT_EQ(project.copies().GetActiveEEByteState(d, 9), ByteState::Definition);
}

TEST_F(EventChainTest, CompilingAgainWithoutChangesKeepsEveryByteState) {
    const int a = add("Lamp", definition(64, {{"Press", 9}, {"Release", 10}}), 1, 2, 3);
    const int b = add("Big", definition(300, {{"A", 9}, {"B", 11}}), 1, 2, 4);
    lines(a) = {"-Press", "020601020411aa<V>", "-Release", "000001020303"};
    lines(b) = {"-A", "000001020303", "000001020311", "-B"};
    project.device(b).EventSameAs[1] = 0;
    project.addCopy("Second");
    ASSERT_TRUE(compile().ok());
    // everything in the devices of the active copy; the other copy only partly
    for (int d : {a, b}) {
        // The step 1 + d marks every byte of device 0 and every second byte of device 1 as InSync.
        for (int i = 0; i < int(project.device(d).EEPROM.size()); i += 1 + d)
            project.setActiveByteState(d, i, project.copies().GetActiveEEByteState(d, i) | ByteState::InSync);
    }
    const auto before = project.copies().copies();
    const Bytes imageA = project.device(a).EEPROM;
    const Bytes imageB = project.device(b).EEPROM;

    // Compiling unchanged lines again must write the same bytes and leave every byte state as it
    // was, InSync flags included, in both copies.
    ASSERT_TRUE(compile().ok());
    EXPECT_EQ(project.device(a).EEPROM, imageA);
    EXPECT_EQ(project.device(b).EEPROM, imageB);
    for (int c = 0; c < 2; ++c) {
        for (int d : {a, b})
            EXPECT_EQ(project.copies().copies()[c].Devices[d].ByteStates, before[c].Devices[d].ByteStates);
    }
}

TEST_F(EventChainTest, AMalformedLineFailsTheRunBeforeAnyImageChanges) {
    const int a = add("T", definition(64, {{"E", 9}}), 1, 1, 1);
    const int b = add("U", definition(64, {{"F", 9}}), 1, 1, 2);
    lines(a) = {"-E", "000001020303"};
    // ZZ is not a hex code. The run fails, naming the line, and device a, which comes earlier in
    // order, keeps its image unchanged.
    lines(b) = {"-F", "0000010203ZZ"};
    const Bytes image = project.device(a).EEPROM;
    const ChainCompileResult result = compile();
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains("0000010203ZZ"));
    EXPECT_EQ(project.device(a).EEPROM, image);
}

TEST_F(EventChainTest, DecodingACompiledImageGivesTheListsBack) {
    const int lamp = add("Lamp", definition(64, {{"Press", 9}, {"Release", 10}, {"Hold", 11}}, 5), 1, 2, 3);
    const int big = add("Big", definition(300, {{"A", 9}, {"B", 11}}), 1, 2, 4);
    project.setBroadcastExtraSize(12, 2);
    const auto sized = [&](int from, quint8 g, quint8 s, quint8 d, quint8 code, const QString& rest) {
        return GetCommandInputSizes(project, g, s, d, code, project.device(from).tvnwBufferSize) +
               QString("%1%2%3%4").arg(hexByte(g), hexByte(s), hexByte(d), hexByte(code)) + rest;
    };
    // The lamp sends Toggle to Big at 1.2.4 with AA and V, broadcast 12 to 0.0.0 with two bytes,
    // and code 0x85 to itself with four data bytes. No device sits at 0.0.0, so the broadcast is
    // sized by setBroadcastExtraSize.
    const QStringList lampLines{"-Press",
                                sized(lamp, 1, 2, 4, 0x21, "AA<V>"),
                                sized(lamp, 0, 0, 0, 0x0C, "0102"),
                                sized(lamp, 1, 2, 3, 0x85, "<Level>010203"),
                                "-Release",
                                "-Hold"};
    const QStringList bigLines{"-A", sized(big, 1, 2, 3, 0x03, ""), "-B"};
    lines(lamp) = lampLines;
    lines(big) = bigLines;
    project.device(lamp).EventSameAs[2] = 0;
    ASSERT_EQ(lampLines[1].left(4), "0204"); // limited by the buffer of 5
    ASSERT_TRUE(compile().notFitted.isEmpty());

    // Decoding the cleared lines must rebuild them exactly, with headers, sizes, names and
    // addresses. Hold shares Press's list, so it comes back as a bare header.
    lines(lamp).clear();
    lines(big).clear();
    decodeAllDeviceEvents(project);
    EXPECT_EQ(lines(lamp), lampLines);
    EXPECT_EQ(lines(big), bigLines);
}

TEST_F(EventChainTest, DecodingStopsAtPointersAndRecordsFromABadFile) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
        int commandLines;
    };
    // The chain as compiled: pointer at 9 -> record at 11 (next at 17) -> record at 18 (next at 24).
    const Case cases[] = {
        {"a pointer beyond the image", [](Bytes& i) { i[9] = 200; }, 0},
        {"a record reaching beyond the image", [](Bytes& i) { i[17] = 60; }, 1},
        {"a record with no code", [](Bytes& i) { i[18 + 4] = 0; }, 1},
        {"a length running past the end", [](Bytes& i) { i[18 + 4] = 250; }, 1},
        {"a chain that loops", [](Bytes& i) { i[24] = 11; }, 64 / 7 + 1},
    };
    for (const Case& c : cases) {
        Project p;
        ASSERT_TRUE(p.store().LoadDeviceIniFromBytes("T", definition(64, {{"E", 9}, {"F", 10}})));
        const int d = addTestDevice(p, "T", 1, 1, 1);
        p.device(d).EventsC = {"-E", "000001020303", "000001020304", "-F"};
        ASSERT_TRUE(EventsLst2EEPROM(p, names).ok());
        c.spoil(p.device(d).EEPROM);
        p.device(d).EventsC.clear();
        decodeAllDeviceEvents(p);
        // The two event headers always come back; only the count of command lines varies.
        EXPECT_EQ(p.device(d).EventsC.size(), 2 + c.commandLines) << c.what;
    }
}

TEST_F(EventChainTest, DecodingReadsOnlyChainsOfEventsWithAUsablePointer) {
    const int d = add("T", definition(64, {{"NoChain", 0}, {"E", 9}, {"F", 10}}), 1, 1, 1);
    lines(d) = {"-NoChain", "-E", "000001020303", "-F"};
    ASSERT_TRUE(compile().ok());
    project.device(d).EEPROM[0] = 10;     // what a pointer at address 0 would lead to
    project.device(d).EventSameAs[2] = 9; // names no event
    lines(d).clear();
    // NoChain is skipped even though byte 0 now leads to a valid record. F's same-as value, which
    // names no event, comes back as F's own index.
    decodeAllDeviceEvents(project);
    EXPECT_EQ(lines(d), QStringList({"-NoChain", "-E", "000001020303", "-F"}));
    EXPECT_EQ(project.device(d).EventSameAs, (Bytes{0, 1, 2}));
}

// The index answers as the scan over the devices does: the first device of
// an address in device order, none for an address nobody has.
TEST_F(EventChainTest, AddressIndexFindsTheFirstDeviceOfAnAddress) {
    add("A", definition(64, {}), 1, 2, 3);
    add("B", definition(64, {}), 0, 0, 7);
    add("C", definition(64, {}), 1, 2, 3);
    add("D", definition(64, {}), 255, 255, 255);
    add("E", definition(64, {}), 0, 0, 7);
    const DeviceAddressIndex index(project);
    // All 216 addresses built from these six values are compared with the linear scan, including
    // 1.2.3 and 0.0.7, which two devices each share.
    const quint8 values[] = {0, 1, 2, 3, 7, 255};
    for (const quint8 g : values)
        for (const quint8 s : values)
            for (const quint8 d : values)
                EXPECT_EQ(index.find(g, s, d), findDeviceByAddress(project, g, s, d))
                    << int(g) << "." << int(s) << "." << int(d);
    EXPECT_EQ(index.find(1, 2, 3), 0);
    EXPECT_EQ(index.find(0, 0, 7), 1);
}

TEST_F(EventChainTest, CommandInputSizes) {
    const int lamp = add("Lamp", definition(64, {}), 1, 2, 3);
    add("Hub", definition(64, {}), 0, 0, 0);
    project.setBroadcastExtraSize(12, 6);
    struct Case {
        quint8 g, s, d, code, buffer;
        const char* sizes;
    };
    // Buffer 5 cuts Toggle's 2-6 to 2-4 and Set's 7 to 4-4, while a buffer of 0 or 1 leaves them
    // as they are. A code without a size, an unknown code or an unknown address gives 0000. Fill's
    // 300 clamps to FF, and Odd's three-part size reads as 0200. 0xA1 answers as 33 does. Code 12
    // takes Scene's 1-3, which buffer 5 leaves uncut.
    const Case cases[] = {
        {1, 2, 3, 33, 5, "0204"}, {1, 2, 3, 33, 0, "0206"}, {1, 2, 3, 33, 1, "0206"},
        {1, 2, 3, 5, 5, "0404"},  {1, 2, 3, 5, 0, "0707"},  {1, 2, 3, 0xA1, 0, "0206"},
        {1, 2, 3, 3, 0, "0000"},  {1, 2, 3, 99, 0, "0000"}, {2, 3, 4, 17, 0, "0000"},
        {1, 2, 3, 40, 0, "FFFF"}, {1, 2, 3, 41, 0, "0200"}, {1, 2, 3, 12, 0, "0103"},
        {0, 0, 0, 12, 5, "0103"}, {1, 2, 3, 17, 0, "0101"}, // a command in the broadcast range
        {0, 0, 0, 13, 0, "0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCommandInputSizes(project, c.g, c.s, c.d, c.code, c.buffer), c.sizes)
            << int(c.g) << "." << int(c.s) << "." << int(c.d) << "::" << int(c.code) << " buffer "
            << int(c.buffer);

    // without a device at 0.0.0 a broadcast takes the project's size, cut to the buffer
    project.removeDevice(1);
    EXPECT_EQ(GetCommandInputSizes(project, 0, 0, 0, 12, 5), "0404");
    EXPECT_EQ(GetCommandInputSizes(project, 0, 0, 0, 12, 0), "0606");
    // Removing device 1 leaves the lamp, at index 0, at its index and still found by its address.
    EXPECT_EQ(lamp, findDeviceByAddress(project, 1, 2, 3));
}

} // namespace
