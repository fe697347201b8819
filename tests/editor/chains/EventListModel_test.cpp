/*
 * Exercises EventListModel on a fixture project whose device 0 keeps its event lists as one list
 * of text lines. A line starting with "-" is an event's header, and the command lines after it, up
 * to the next header, make up that event's list. showEvent picks a device and an event.
 * insertCommand, moveUp/moveDown, deleteCommand and setData then change only lines inside the
 * shown list and report failure as -1 or false. The tests expect the modified flag only after a
 * change succeeds. setSameAs points an event at another event's list, which is then shown
 * read-only.
 */
#include "editor/chains/EventListModel.h"

#include "editor/EventProjectFixture.h"

namespace {

// The model is built over the fixture's project. Base-class members are initialised before this
// member, so project already exists when the model is constructed.
class EventListModelTest : public EventProjectFixture {
protected:
    EventListModel model{project};
};

TEST_F(EventListModelTest, ShowsTheOwnListOfAnEvent) {
    ASSERT_TRUE(model.showEvent(0, 0));
    EXPECT_EQ(model.EventsCommandSt(), 0);
    EXPECT_TRUE(model.canEdit());
    EXPECT_EQ(model.commandCount(), 2);
    EXPECT_EQ(model.commandLine(1), "0206010204201234");
    EXPECT_EQ(model.commandData(1), "1234");
    EXPECT_EQ(model.eventNames(), (QStringList{"Pressed", "Released", "Held"}));
    EXPECT_EQ(model.PublicVarsList(), (QStringList{"Level", "VAR"}));

    ASSERT_TRUE(model.showEvent(0, 1));
    EXPECT_EQ(model.EventsCommandSt(), 3);
    EXPECT_EQ(model.commandCount(), 0);
}

// Insert positions run from 0 up to the list's command count, which appends, and the result is the
// new command's index. Released's list is empty, so only position 0 is valid there. An insert into
// Held lands at the very end of the lines.
TEST_F(EventListModelTest, InsertLandsInsideTheShownListOnly) {
    struct Case {
        int event;
        int position;
        int result;
        QStringList after;
    };
    const QStringList start = lines();
    const Case cases[] = {
        {0, 0, 0, {"-Pressed", "X", "000001020411", "0206010204201234", "-Released", "-Held"}},
        {0, 1, 1, {"-Pressed", "000001020411", "X", "0206010204201234", "-Released", "-Held"}},
        {0, 2, 2, {"-Pressed", "000001020411", "0206010204201234", "X", "-Released", "-Held"}},
        {1, 0, 0, {"-Pressed", "000001020411", "0206010204201234", "-Released", "X", "-Held"}},
        {2, 0, 0, {"-Pressed", "000001020411", "0206010204201234", "-Released", "-Held", "X"}},
        {0, 3, -1, start},
        {0, -1, -1, start},
        {1, 1, -1, start},
    };
    for (const Case& c : cases) {
        // Each case starts from the same lines and a cleared modified flag, so the checks below
        // reflect that case alone.
        lines() = start;
        project.clearModified();
        ASSERT_TRUE(model.showEvent(0, c.event));
        EXPECT_EQ(model.insertCommand(c.position, "X"), c.result) << c.event << "/" << c.position;
        EXPECT_EQ(lines(), c.after) << c.event << "/" << c.position;
        EXPECT_EQ(project.isModified(), c.result >= 0);
    }
    // A header line would split the list: refused.
    lines() = start;
    EXPECT_EQ(model.appendCommand("-Pressed"), -1);
    EXPECT_EQ(lines(), start);
}

// Moves swap neighbouring commands of the shown list and never cross a header. A refused move
// leaves the modified flag unset.
TEST_F(EventListModelTest, MovesAndDeletesWithinTheList) {
    ASSERT_TRUE(model.showEvent(0, 0));
    EXPECT_FALSE(model.moveUp(0));
    EXPECT_FALSE(model.moveDown(1)); // the last command never trades with the next header
    EXPECT_FALSE(project.isModified());

    // Swaps Pressed's two commands; moveUp(1) below swaps them back.
    EXPECT_TRUE(model.moveDown(0));
    EXPECT_EQ(lines(), (QStringList{"-Pressed", "0206010204201234", "000001020411", "-Released", "-Held"}));
    EXPECT_TRUE(project.isModified());
    EXPECT_TRUE(model.moveUp(1));
    EXPECT_EQ(model.commandLine(0), "000001020411");

    // Index 2 is past the last of the two commands.
    EXPECT_FALSE(model.deleteCommand(2));
    EXPECT_TRUE(model.deleteCommand(1));
    EXPECT_TRUE(model.deleteCommand(0));
    EXPECT_EQ(lines(), (QStringList{"-Pressed", "-Released", "-Held"}));
    EXPECT_FALSE(model.deleteCommand(0));
}

TEST_F(EventListModelTest, DataIsNormalisedAgainstSizesAndVariables) {
    struct Case {
        const char* sizes;
        const char* typed;
        const char* data;
    };
    // In these cases the four size digits act as a minimum and maximum byte count for the data.
    // "0002" keeps only the two bytes "451E", and a lone digit such as "4" is dropped. "0108" then
    // pads to one zero byte "00", and "0303" fills empty input to "000000". A <name> token stays
    // only when it names one of the device's public variables.
    const Case cases[] = {
        {"0008", "451E<VAR>98", "451E<VAR>98"},
        {"0002", "451E<VAR>98", "451E"},
        {"0008", "4", ""},
        {"0108", "4", "00"},
        {"0008", "1 2;3a<var>x", "123a<var>"},                   // separators skipped, case kept
        {"0008", "<Nope>12", "12"},                              // not a variable of the device
        {"0010", "0102030405060708<Level>", "0102030405060708"}, // names only among the first eight
        {"0303", "", "000000"},
    };
    ASSERT_TRUE(model.showEvent(0, 0));
    for (const Case& c : cases) {
        lines()[1] = QString(c.sizes) + "010204AA";
        ASSERT_TRUE(model.setData(0, c.typed)) << c.typed;
        EXPECT_EQ(lines()[1], QString(c.sizes) + "010204AA" + c.data) << c.sizes << " " << c.typed;
        EXPECT_EQ(model.commandData(0), c.data);
    }
    EXPECT_TRUE(project.isModified());
}

TEST_F(EventListModelTest, SameAsSwitchingDiscardsTheOwnListAndShowsTheOtherReadOnly) {
    lines().insert(5, "000001020411"); // Held gets a command of its own
    ASSERT_TRUE(model.showEvent(0, 2));
    EXPECT_EQ(model.commandCount(), 1);

    // Choosing the list already shown changes nothing.
    EXPECT_FALSE(model.setSameAs(2));
    EXPECT_FALSE(project.isModified());

    // Held now shares Pressed's list. Its own command line is removed, EventSameAs[2] records 0,
    // and the shown list becomes Pressed's, read-only.
    EXPECT_TRUE(model.setSameAs(0));
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(project.device(0).EventSameAs[2], 0);
    EXPECT_EQ(lines(), (QStringList{"-Pressed", "000001020411", "0206010204201234", "-Released", "-Held"}));
    EXPECT_TRUE(model.isReadOnly());
    EXPECT_EQ(model.EventsCommandSt(), 0);
    EXPECT_EQ(model.commandCount(), 2);
    EXPECT_EQ(model.insertCommand(0, "X"), -1);
    EXPECT_FALSE(model.moveDown(0));
    EXPECT_FALSE(model.deleteCommand(0));
    EXPECT_FALSE(model.setData(1, "FF"));

    // Switching between two used lists keeps the other event's commands.
    EXPECT_TRUE(model.setSameAs(1));
    EXPECT_EQ(lines().size(), 5);

    // Back to the own list: empty and editable.
    EXPECT_TRUE(model.setSameAs(2));
    EXPECT_EQ(project.device(0).EventSameAs[2], 2);
    EXPECT_TRUE(model.canEdit());
    EXPECT_EQ(model.commandCount(), 0);
    EXPECT_EQ(model.appendCommand("000001020411"), 0);
    EXPECT_EQ(lines().last(), "000001020411");

    // A reshown event picks its shown list from EventSameAs.
    project.device(0).EventSameAs[1] = 0;
    ASSERT_TRUE(model.showEvent(0, 1));
    EXPECT_EQ(model.shownEvent(), 0);
    EXPECT_TRUE(model.isReadOnly());
    EXPECT_FALSE(model.setSameAs(3)); // no such event
}

// With no "-Released" header the event has no list. EventsCommandSt is -1, reads give empty
// results, and each edit tried is refused without touching the lines.
TEST_F(EventListModelTest, MissingHeaderRefusesEveryEdit) {
    lines() = QStringList{"-Pressed", "000001020411", "-Held"};
    const QStringList start = lines();
    ASSERT_TRUE(model.showEvent(0, 1)); // Released has no header
    EXPECT_FALSE(model.hasList());
    EXPECT_EQ(model.EventsCommandSt(), -1);
    EXPECT_EQ(model.commandCount(), 0);
    EXPECT_EQ(model.commandLine(0), "");
    EXPECT_EQ(model.insertCommand(0, "X"), -1);
    EXPECT_FALSE(model.setData(0, "12"));
    EXPECT_FALSE(model.moveDown(0));
    EXPECT_FALSE(model.deleteCommand(0));
    EXPECT_EQ(lines(), start);
    // Leaving the missing own list for another removes nothing.
    EXPECT_TRUE(model.setSameAs(0));
    EXPECT_EQ(lines(), start);
    EXPECT_EQ(model.commandCount(), 1);
}

// eventIndexOf gives -1 for an unknown name or device. showEvent refuses that -1 rather than
// treating it as event 0.
TEST_F(EventListModelTest, UnknownEventOrGoneDeviceShowsNothing) {
    EXPECT_EQ(model.eventIndexOf(0, "Held"), 2);
    EXPECT_EQ(model.eventIndexOf(0, "Nope"), -1);
    EXPECT_EQ(model.eventIndexOf(7, "Held"), -1);
    EXPECT_FALSE(model.showEvent(0, model.eventIndexOf(0, "Nope")));
    EXPECT_EQ(model.commandCount(), 0); // never event 0's list
    EXPECT_EQ(model.appendCommand("X"), -1);
    EXPECT_FALSE(model.setSameAs(1));
    // Event 3 and device 9 are out of range.
    EXPECT_FALSE(model.showEvent(0, 3));
    EXPECT_FALSE(model.showEvent(9, 0));

    // Device 1 moves to index 0 when device 0 goes: the shown one is gone.
    ASSERT_TRUE(model.showEvent(0, 0));
    // The model still holds device index 0. The append is refused, and the device that moved to
    // index 0 keeps its lines. Neither the removal nor the refused append sets the modified flag.
    project.removeDevice(0);
    EXPECT_EQ(model.appendCommand("X"), -1);
    EXPECT_EQ(lines(0), (QStringList{"-Pressed", "-Released", "-Held"}));
    EXPECT_EQ(model.commandCount(), 0);
    EXPECT_FALSE(project.isModified());
}

// commandText passes the four bytes after the size digits to the namer, here 01, 02, 04 and 0x11 =
// 17. It appends any stored data after three spaces. commandData gives the data normalised against
// the line's sizes "0206" instead.
TEST_F(EventListModelTest, EntriesShowNameAndStoredData) {
    const CommandNamer name = [](quint8 g, quint8 s, quint8 d, quint8 c) {
        return QString("%1.%2.%3/%4").arg(g).arg(s).arg(d).arg(c);
    };
    lines()[2] = "0206010204201<VAR>x"; // stored as typed before normalising
    ASSERT_TRUE(model.showEvent(0, 0));
    EXPECT_EQ(model.commandText(0, name), "1.2.4/17");
    EXPECT_EQ(model.commandText(1, name), "1.2.4/32   1<VAR>x");
    EXPECT_EQ(model.commandData(1), "<VAR>00");
}

// Lines that are too short or not hex still count as commands, including the empty last line.
// commandText shows them unchanged instead of a name, and commandData takes whatever follows the
// first twelve characters.
TEST_F(EventListModelTest, MalformedLinesAreShownAsTheyAre) {
    lines() = QStringList{"-Pressed", "12", "ZZ0001020411AB", ""};
    ASSERT_TRUE(model.showEvent(0, 0));
    ASSERT_EQ(model.commandCount(), 3);
    const CommandNamer name = [](quint8, quint8, quint8, quint8) {
        return QString("never");
    };
    EXPECT_EQ(model.commandText(0, name), "12");
    EXPECT_EQ(model.commandText(1, name), "ZZ0001020411AB");
    EXPECT_EQ(model.commandLine(0), "12");
    EXPECT_EQ(model.commandData(0), "");
    EXPECT_EQ(model.commandData(1), "AB");
    EXPECT_EQ(model.commandData(2), "");
    // setData is refused on the malformed line, while moves and deletes still work on these lines.
    EXPECT_FALSE(model.setData(1, "FF"));
    EXPECT_TRUE(model.moveDown(0));
    EXPECT_TRUE(model.deleteCommand(2));
    EXPECT_EQ(lines(), (QStringList{"-Pressed", "ZZ0001020411AB", "12"}));
}

// commandLineForItem builds a command line for a tree item of device 0 from a target, a broadcast
// flag and the item's name. An unknown name, a wrong target, or a broadcast item asked for as
// non-broadcast gives an empty result. "Set level" gets sizes "0204" and two zero data bytes
// "0000". The broadcast "All off" carries four zero data bytes under sizes "0404".
TEST_F(EventListModelTest, CommandLineForATreeItem) {
    project.setBroadcastExtraSize(12, 7); // cut to the sender's buffer limit of 4
    struct Case {
        int target;
        bool broadcast;
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {1, false, "Set level", "0204010204200000"},
        {1, false, "Toggle", "000001020411"},
        {0, true, "All off", "04040000000C00000000"},
        {1, false, "All off", ""},
        {1, false, "Nope", ""},
        {5, false, "Toggle", ""},
    };
    for (const Case& c : cases) {
        const auto line = EventListModel::commandLineForItem(project, 0, c.target, c.broadcast, c.name);
        EXPECT_EQ(line.value_or(QString()), c.line) << c.name;
    }
}

} // namespace
