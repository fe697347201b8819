/*
 * Checks SendCommandList::build and indexOf. build lists the named broadcasts first, here code 12
 * before 15, then each device's commands. indexOf finds an entry by its full name, with letter
 * case ignored. Each SendEntry's sendText is hex: the minimum and maximum data size, the three
 * address bytes, then the code. For example, Dim with InSz 0-4 at 1.2.3 and code 34 gives 00 04
 * 010203 22.
 */
#include "link/monitor/SendCommandList.h"

#include "link/monitor/MonitorTestProject.h"

#include <gtest/gtest.h>

using namespace monitortest;

namespace {

// Gives each entry's send text or its shown name, in the list's order, so one test can compare
// both.
QStringList texts(const std::vector<SendEntry>& entries, bool sendText) {
    QStringList out;
    for (const SendEntry& e : entries)
        out << (sendText ? e.sendText() : e.name);
    return out;
}

TEST(SendCommandList, NamedBroadcastsThenEveryDevicesCommands) {
    LampProject lamp;
    // Extra size 3 sets both sizes, hence 03 03 in its send text.
    lamp.project.setBroadcastName(15, "Night");
    lamp.project.setBroadcastExtraSize(15, 3);
    // A second device of a type without commands adds nothing; one whose
    // definition declares a code that is no byte has that command left out.
    lamp.project.store().LoadDeviceIniFromBytes("Plain", "[General]\nEEPROMSize=16\n");
    addTestDevice(lamp.project, "Plain", 1, 2, 4);
    lamp.project.store().LoadDeviceIniFromBytes(
        "Odd", "[General]\nEEPROMSize=16\n[Commands]\nCount=2\nCmd0Name=Wide\nCmd0Valu=300\nCmd0InSz=1\n"
               "Cmd1Name=Ranged\nCmd1Valu=0x40\nCmd1InSz=1-x\n");
    // Odd has no names in lamp.names, so its one kept command shows as its address and its code in
    // decimal, 0x40 as 64.
    addTestDevice(lamp.project, "Odd", 9, 9, 9);

    const auto entries = SendCommandList::build(lamp.project, lamp.commandNames());
    EXPECT_EQ(
        texts(entries, false),
        (QStringList{"BROADCAST::All Off", "BROADCAST::Night", "House::Hall::Lamp::Relay 1::Toggle",
                     "House::Hall::Lamp::Relay 1::Dim", "House::Hall::Lamp::Relay 1::Huge", "9.9.9::64"}));
    // Sizes above what a byte holds are held to 255.
    EXPECT_EQ(texts(entries, true), (QStringList{"0000"
                                                 "000000"
                                                 "0C",
                                                 "0303"
                                                 "000000"
                                                 "0F",
                                                 "0101"
                                                 "010203"
                                                 "21",
                                                 "0004"
                                                 "010203"
                                                 "22",
                                                 "FFFF"
                                                 "010203"
                                                 "23",
                                                 "0100"
                                                 "090909"
                                                 "40"}));
}

TEST(SendCommandList, PreselectsTheItemNamedLetterCaseIgnored) {
    const LampProject lamp;
    const auto entries = SendCommandList::build(lamp.project, lamp.commandNames());
    // Dim is at index 2 because the single broadcast takes 0 and Toggle takes 1.
    EXPECT_EQ(SendCommandList::indexOf(entries, "house::hall::lamp::relay 1::dim"), 2);
    EXPECT_EQ(SendCommandList::indexOf(entries, "BROADCAST::All Off"), 0);
    EXPECT_EQ(SendCommandList::indexOf(entries, ""), -1);
    // A device's name alone matches nothing, even though it begins its commands' names: only whole
    // names count.
    EXPECT_EQ(SendCommandList::indexOf(entries, "House::Hall::Lamp"), -1);
}

} // namespace
