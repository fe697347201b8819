/*
 * Tests what a Project announces and how it identifies devices. Device keys outlive index shifts.
 * Write signals carry the device, start and count that actually changed. Change signals fire only
 * on real changes, and a release build counts calls made from other threads.
 */
#include "editor/project/ByteState.h"
#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace {

int addDevice(Project& p, int size = 16) {
    auto item = std::make_unique<TDeviceItem>();
    item->EEPROM.assign(size_t(size), 0);
    return p.appendDevice(std::move(item), Bytes(size_t(size), ByteState::Definition));
}

} // namespace

TEST(DeviceKeys, AKeyFindsItsDeviceAfterAnEarlierOneWasDeleted) {
    Project p;
    for (int i = 0; i < 3; ++i)
        addDevice(p);
    const DeviceKey first = p.keyOf(0);
    const DeviceKey last = p.keyOf(2);
    p.device(2).DeviceType = "Held by a tool";

    QSignalSpy removed(&p, &Project::deviceRemoved);
    p.removeDevice(0);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][0].toInt(), 0);
    EXPECT_EQ(removed[0][1].value<DeviceKey>(), first);

    // Removing index 0 moves the last device to index 1, yet its key still finds it with its data.
    EXPECT_EQ(p.indexOf(last), 1);
    EXPECT_EQ(p.device(p.indexOf(last)).DeviceType, "Held by a tool");
    EXPECT_EQ(p.indexOf(first), -1);
    // An index past the end gives the default key.
    EXPECT_EQ(p.keyOf(5), DeviceKey());

    // No key comes back, not even after a new project.
    p.clear();
    // Keys keep counting past clear, so neither old key matches the new device and the old keys
    // find nothing.
    const int again = addDevice(p);
    EXPECT_NE(p.keyOf(again), first);
    EXPECT_NE(p.keyOf(again), last);
    EXPECT_EQ(p.indexOf(last), -1);
}

TEST(ProjectSignals, WritesAnnounceTheRangeTheyChanged) {
    Project p;
    const int d = addDevice(p, 12);
    QSignalSpy image(&p, &Project::deviceImageChanged);
    QSignalSpy states(&p, &Project::byteStatesChanged);

    p.setEEPROMBytes(d, 10, {1, 2, 3, 4}, ByteState::UserData); // clipped at the image's end
    // A 12-byte image written from address 10 has room for only 2 of the 4 bytes, so both signals
    // carry (device, 10, 2).
    ASSERT_EQ(image.size(), 1);
    EXPECT_EQ(image[0], (QList<QVariant>{d, 10, 2}));
    EXPECT_EQ(states[0], (QList<QVariant>{d, 10, 2}));
    EXPECT_EQ(p.device(d).EEPROM[11], 2);

    p.SetEEPROMByte(d, 12, 9, ByteState::UserData); // outside: nothing
    p.setActiveByteStates(d, -1, {1});
    // Address 12 lies past the 12-byte image and -1 lies before it, so neither write emits
    // anything.
    EXPECT_EQ(image.size(), 1);
    EXPECT_EQ(states.size(), 1);

    p.setActiveByteState(d, 3, 0x84);
    EXPECT_EQ(states.last(), (QList<QVariant>{d, 3, 1}));
    EXPECT_EQ(p.copies().GetActiveEEByteState(d, 3), 0x84);
}

TEST(ProjectSignals, MemoScriptAndCopies) {
    Project p;
    QSignalSpy memo(&p, &Project::memoChanged);
    QSignalSpy script(&p, &Project::rawScriptChanged);
    QSignalSpy copies(&p, &Project::copiesChanged);
    p.setMemo("one");
    p.setMemo("one");
    p.setRawUiScript("[Buttons]");
    const int copy = p.addCopy("Second");
    p.renameCopy(copy, "Other");
    // Setting the same memo twice emits only once.
    EXPECT_EQ(memo.size(), 1);
    EXPECT_EQ(script.size(), 1);
    // addCopy and renameCopy each emit copiesChanged.
    EXPECT_EQ(copies.size(), 2);
    p.clear();
    EXPECT_EQ(p.memo(), "");
    // clear emits memoChanged and rawScriptChanged once each.
    EXPECT_EQ(memo.size(), 2);
    EXPECT_EQ(script.size(), 2);

    // Past the editors' bounds, a memo or a copy's name is taken whole, as
    // a file brings it (the editors stop typing at their bounds).
    const QString longMemo(ProjectMemoBound.Length + 1, 'm');
    p.setMemo(longMemo);
    EXPECT_TRUE(p.renameCopy(0, QString(CopyNameBound + 1, 'c')));
    EXPECT_EQ(p.memo(), longMemo);
    EXPECT_EQ(p.copies().copies()[0].Name.size(), CopyNameBound + 1);
    EXPECT_EQ(memo.size(), 3);
    EXPECT_EQ(copies.size(), 4);
}

#ifdef QT_NO_DEBUG
// A debug build stops on such a touch; this one counts it.
TEST(ProjectThread, ATouchFromAnotherThreadIsCounted) {
    Project p;
    // The thread only reads the device count, and that single touch is what gets counted.
    std::thread([&p] { (void)p.deviceCount(); }).join();
    EXPECT_EQ(p.offThreadTouches(), 1);
}
#endif
