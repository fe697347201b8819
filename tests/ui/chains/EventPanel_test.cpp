/*
 * Exercises the event editor. EventPanel is tested on its own against the fixture's project, then
 * inside the main window, where a right click on a tree command or broadcast appends an entry to
 * the event being shown. Tests read and assign the devices' event lines through the fixture's
 * lines(device) and compare the list widget's entries. Outside the main window, numericName names
 * those entries, so they do not depend on a tree. MainFrmEventTest builds a tree of its own over
 * the fixture's two devices and drives the real window with mouse and key events. One test makes
 * two sample dimmers and checks that compiling lays an added command into the device image.
 * CommandPanelTest checks what selecting a command, variable or broadcast sets as the command to
 * execute.
 */
#include "app/shell/MainFrm.h"
#include "editor/chains/EventChain.h"
#include "editor/chains/ui/CommandPanel.h"
#include "editor/chains/ui/EventPanel.h"
#include "editor/project/DeviceFactory.h"
#include "editor/tree/ObjectCommands.h"
#include "editor/tree/ObjectTreeModel.h"
#include "editor/tree/ui/ObjectTreePanel.h"
#include "widgets/GlyphLabel.h"

#include "editor/EventProjectFixture.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>
#include <QWindow>

namespace {

// For example, numericName(1, 2, 4, 17) gives "1.2.4::17", the form the panel tests expect for
// entries.
QString numericName(quint8 g, quint8 s, quint8 d, quint8 c) {
    return QString("%1.%2.%3::%4").arg(g).arg(s).arg(d).arg(c);
}

class EventPanelTest : public EventProjectFixture {
protected:
    void SetUp() override {
        EventProjectFixture::SetUp();
        // Set before anything is shown, so the first fill already uses numeric names. The main
        // window tests instead see names built from the tree path.
        panel.setCommandNamer(numericName);
        panel.show();
    }

    QStringList entries() const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    QStringList comboItems() const {
        QStringList out;
        for (int i = 0; i < same->count(); ++i)
            out << same->itemText(i);
        return out;
    }

    // Members initialise in declaration order, so the panel exists before the lookups below. A
    // wrong name leaves a null, which the first test asserts against.
    EventPanel panel{project};
    QComboBox* same = panel.findChild<QComboBox*>("EventSameCmb");
    QListWidget* list = panel.findChild<QListWidget*>("EventCmdLst");
    QLineEdit* data = panel.findChild<QLineEdit*>("EventDataEdt");
    GlyphLabel* up = panel.findChild<GlyphLabel*>("EventUpLbl");
    GlyphLabel* down = panel.findChild<GlyphLabel*>("EventDownLbl");
    GlyphLabel* del = panel.findChild<GlyphLabel*>("EventDeleteLbl");
    GlyphLabel* var = panel.findChild<GlyphLabel*>("EventVarLbl");
    QMenu* vars = panel.findChild<QMenu*>("VarsPMn");
};

TEST_F(EventPanelTest, ShowsTheOwnListAndItsButtons) {
    ASSERT_TRUE(same && list && data && up && down && del && var && vars);
    ASSERT_TRUE(panel.showEventNamed(0, "Pressed"));
    // The combo has one item per event, with the shown event's own slot reading "(no event)".
    // Index 0 while showing Pressed therefore means Pressed uses its own list.
    EXPECT_EQ(comboItems(), (QStringList{"(no event)", "Released", "Held"}));
    EXPECT_EQ(same->currentIndex(), 0);
    // Data follows the name after three spaces; an entry without data has no separator.
    EXPECT_EQ(entries(), (QStringList{"1.2.4::17", "1.2.4::32   1234"}));
    EXPECT_TRUE(list->isEnabled());
    // Delete stays disabled until a row is chosen.
    EXPECT_FALSE(del->isEnabled());

    list->setCurrentRow(1);
    EXPECT_EQ(data->text(), "1234");
    EXPECT_TRUE(up->isEnabled());
    // On the last row Up is enabled and Down is not.
    EXPECT_FALSE(down->isEnabled());
    EXPECT_TRUE(del->isEnabled());
    // Showing an event and choosing rows never marks the project modified.
    EXPECT_FALSE(project.isModified());

    // An event that the definition does not name shows nothing at all.
    EXPECT_FALSE(panel.showEventNamed(0, "Nope"));
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(same->isEnabled());
}

TEST_F(EventPanelTest, NewProjectEmptiesThePanel) {
    ASSERT_TRUE(panel.showEvent(0, 0));
    project.clear();
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(same->count(), 0);
}

TEST_F(EventPanelTest, UsedListIsReadOnlyUntilTheOwnIsChosen) {
    // Held (event 2) is set to use Pressed's list, so the panel shows Pressed's two entries but
    // lets nothing change them.
    project.device(0).EventSameAs[2] = 0;
    ASSERT_TRUE(panel.showEvent(0, 2));
    EXPECT_EQ(comboItems(), (QStringList{"Pressed", "Released", "(no event)"}));
    EXPECT_EQ(same->currentIndex(), 0);
    EXPECT_EQ(entries().size(), 2);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(data->isEnabled());
    EXPECT_FALSE(var->isEnabled());
    // While the list is borrowed, adding from the tree is refused.
    EXPECT_FALSE(panel.addTreeItem(1, TreeImage::Command, "Toggle"));

    same->setCurrentIndex(2);
    // Choosing the own slot (index 2) sets EventSameAs[2] to 2, marks the project modified and
    // starts Held with an empty list of its own.
    EXPECT_TRUE(project.isModified());
    EXPECT_EQ(project.device(0).EventSameAs[2], 2);
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(var->isEnabled());
}

TEST_F(EventPanelTest, RightClickAddLandsInTheShownEvent) {
    ASSERT_TRUE(panel.showEvent(0, 1)); // Released
    // The entry goes under "-Released" and before "-Held", with "0000" as its default data, and
    // becomes the current row.
    ASSERT_TRUE(panel.addTreeItem(1, TreeImage::Command, "Set level"));
    EXPECT_EQ(lines(0), (QStringList{"-Pressed", "000001020411", "0206010204201234", "-Released",
                                     "0204010204200000", "-Held"}));
    EXPECT_EQ(entries(), QStringList{"1.2.4::32   0000"});
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(data->text(), "0000");
    EXPECT_TRUE(project.isModified());

    ASSERT_TRUE(panel.addTreeItem(1, TreeImage::Broadcast, "All off"));
    // The broadcast is appended after the previous entry, at index 5, ahead of "-Held".
    EXPECT_EQ(lines(0)[5], "00000000000C");
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(entries()[1], "0.0.0::12"); // no data, no separator

    const int before = int(lines(0).size());
    // An outgoing broadcast and a name the definition lacks are both refused, leaving the line
    // count unchanged.
    EXPECT_FALSE(panel.addTreeItem(1, TreeImage::BroadcastOut, "All off")); // an outgoing broadcast
    EXPECT_FALSE(panel.addTreeItem(1, TreeImage::Command, "Nope"));
    EXPECT_EQ(lines(0).size(), before);
}

TEST_F(EventPanelTest, TypedDataIsStoredAndShownNormalisedOnEnter) {
    lines(0)[2] = "0008010204201234";
    ASSERT_TRUE(panel.showEvent(0, 0));
    list->setCurrentRow(1);
    data->setFocus();
    // Typing alone stores the data: the line keeps its leading part and takes the typed text
    // without the non-hex "zz".
    data->setText("451E<var>98zz");
    EXPECT_EQ(lines(0)[2], "000801020420451E<var>98");
    EXPECT_EQ(data->text(), "451E<var>98zz");    // the edit keeps what was typed
    EXPECT_EQ(entries()[1], "1.2.4::32   1234"); // and the list until Enter
    QTest::keyClick(data, Qt::Key_Return);
    EXPECT_EQ(data->text(), "451E<var>98");
    EXPECT_EQ(entries()[1], "1.2.4::32   451E<var>98");
}

TEST_F(EventPanelTest, EntryWithoutDataShowsNewDataOnlyAfterRefill) {
    lines(0)[1] = "000801020411";
    ASSERT_TRUE(panel.showEvent(0, 0));
    list->setCurrentRow(0);
    data->setText("AB");
    QTest::keyClick(data, Qt::Key_Return);
    // Data is appended even to a line that had none. The list entry keeps its old text until
    // showEvent fills the list again.
    EXPECT_EQ(lines(0)[1], "000801020411AB");
    EXPECT_EQ(entries()[0], "1.2.4::17");
    ASSERT_TRUE(panel.showEvent(0, 0));
    EXPECT_EQ(entries()[0], "1.2.4::17   AB");
}

TEST_F(EventPanelTest, VariableMenuInsertsAtTheCaret) {
    ASSERT_TRUE(panel.showEvent(0, 0));
    const QList<QAction*> items = vars->actions();
    // Device 0 offers two variables, "Level" and "VAR", as the visible-items check below shows.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->objectName(), "Var0MnI");
    EXPECT_EQ(items[1]->text(), "VAR");
    list->setCurrentRow(1);
    // The caret sits between "12" and "34", so "<VAR>" is inserted there, and the line is updated
    // at once.
    data->setCursorPosition(2);
    items[1]->trigger();
    EXPECT_EQ(lines(0)[2], "020601020420"
                           "12<VAR>34");
    EXPECT_EQ(data->text(), "12<VAR>34");
}

TEST_F(EventPanelTest, VariableMenuFollowsTheShownDevice) {
    // Builds a minimal definition with `variables` public variables, loads it from bytes, and
    // appends a device of that type with 16 zero bytes to match EEPROMSize=16. Returns the new
    // device's index.
    const auto addDevice = [this](const QString& type, int variables) {
        QByteArray ini = "[General]\nEEPROMSize=16\n[Events]\nCount=1\nEvnt0Name=Tick\n[PublicVars]\nCount=" +
                         QByteArray::number(variables) + "\n";
        for (int v = 0; v < variables; ++v)
            ini += "Var" + QByteArray::number(v) + "Name=V" + QByteArray::number(v) + "\n";
        EXPECT_TRUE(project.store().LoadDeviceIniFromBytes(type, ini));
        auto item = std::make_unique<TDeviceItem>();
        item->DeviceType = type;
        item->EEPROM.assign(16, 0);
        item->EventSameAs = {0};
        item->EventsC = QStringList{"-Tick"};
        return project.appendDevice(std::move(item), Bytes(16, 0));
    };
    const auto visibleItems = [this] {
        QStringList out;
        for (QAction* item : vars->actions()) {
            if (item->isVisible())
                out << item->text();
        }
        return out;
    };
    const int five = addDevice("Five", 5);
    const int one = addDevice("One", 1);
    const int none = addDevice("None", 0);
    ASSERT_TRUE(panel.showEvent(0, 0));
    EXPECT_EQ(visibleItems(), (QStringList{"Level", "VAR"}));
    ASSERT_TRUE(panel.showEvent(five, 0));
    EXPECT_EQ(visibleItems(), (QStringList{"V0", "V1", "V2", "V3", "V4"}));
    // The menu grows to five actions for five variables. For fewer variables, the extra actions
    // are hidden rather than removed.
    EXPECT_EQ(vars->actions().size(), 5);
    ASSERT_TRUE(panel.showEvent(one, 0));
    EXPECT_EQ(visibleItems(), QStringList{"V0"});
    EXPECT_TRUE(var->isVisible());
    ASSERT_TRUE(panel.showEvent(none, 0));
    EXPECT_EQ(visibleItems(), QStringList{});
    // With no variables at all, the variable button itself is hidden.
    EXPECT_FALSE(var->isVisible());
}

TEST_F(EventPanelTest, KeysMoveAndDelete) {
    ASSERT_TRUE(panel.showEvent(0, 0));
    list->setFocus();
    list->setCurrentRow(0);
    // F8 moves the current entry down one line and the selection follows it; F7 moves it back up.
    QTest::keyClick(list, Qt::Key_F8);
    EXPECT_EQ(lines(0)[1], "0206010204201234");
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_F7);
    EXPECT_EQ(lines(0)[1], "000001020411");
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(lines(0), (QStringList{"-Pressed", "-Released", "-Held"}));
    // Deleting the last entry leaves no current row, which disables all three buttons.
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
    EXPECT_FALSE(del->isEnabled());
}

// The main window's tree: House > Hall > Switch A (device 0) and Switch B
// (device 1, at 1.2.4), whose commands hang under "Relay" and a nested entry.
struct WithWorkspace {
    Workspace workspace;
};

// WithWorkspace comes first among the bases, so its Workspace is built before EventProjectFixture
// receives workspace.project(). The window member is built after both.
class MainFrmEventTest : private WithWorkspace, public EventProjectFixture {
protected:
    MainFrmEventTest()
        : EventProjectFixture(workspace.project()) {}

    void SetUp() override {
        EventProjectFixture::SetUp();
        ObjectTree& tree = project.tree();
        const NodeId hall = tree.addNode(tree.addNode(NoNode, "House"), "Hall");
        const NodeId a = tree.addNode(hall, "Switch A");
        const NodeId b = tree.addNode(hall, "Switch B");
        project.device(0).TreeNode = a;
        project.device(1).TreeNode = b;
        const NodeId buttons = tree.addNode(a, "Buttons", TreeImage::SubItemI, NodeState::Input);
        tree.addNode(buttons, "Pressed", TreeImage::Event);
        held = tree.addNode(buttons, "Held", TreeImage::Event);
        level = tree.addNode(buttons, "Level", TreeImage::PublicVar);
        const NodeId relay = tree.addNode(b, "Relay", TreeImage::SubItemO, NodeState::Output);
        setLevel = tree.addNode(relay, "Set level", TreeImage::Command);
        allOff = tree.addNode(relay, "All off", TreeImage::Broadcast);
        const NodeId nested =
            tree.addNode(relay, "<Channel>", TreeImage::SubItemO, NodeState::Output + NodeState::Nested);
        toggle = tree.addNode(nested, "Toggle", TreeImage::Command);
        window.resize(900, 700);
        window.show();
        // Expanding everything gives every node a visible rectangle, which rightClick asserts on.
        treeView()->expandAll();
    }

    QTreeView* treeView() { return window.findChild<ObjectTreePanel*>()->tree(); }
    void rightClick(NodeId node) {
        ObjectTreePanel* panel = window.findChild<ObjectTreePanel*>();
        const QRect rect = treeView()->visualRect(panel->model()->indexOf(node));
        ASSERT_TRUE(rect.isValid());
        QTest::mouseClick(treeView()->viewport(), Qt::RightButton, {}, rect.center());
    }

    ObjectTreePanel* treePanel() { return window.findChild<ObjectTreePanel*>(); }

    TMainFrm window{workspace};
    NodeId held = NoNode;
    NodeId level = NoNode;
    NodeId setLevel = NoNode;
    NodeId allOff = NoNode;
    NodeId toggle = NoNode;
};

TEST_F(MainFrmEventTest, RightClickOnTheTreeAddsToTheShownEvent) {
    EventPanel* panel = window.eventPanel();
    ASSERT_TRUE(panel);
    rightClick(setLevel); // no event panel shown: nothing
    // Still the five lines of the fixture's first device: nothing was added.
    EXPECT_EQ(lines(0).size(), 5);

    treePanel()->selectNode(held);
    ASSERT_TRUE(panel->isVisible());
    // Selecting the Held event node shows the panel with event 2.
    EXPECT_EQ(panel->model().SelectedEvent(), 2);
    rightClick(setLevel);
    rightClick(toggle);
    rightClick(allOff);
    // The three entries follow "-Held" in click order. The broadcast is stored even though it
    // belongs to no device.
    EXPECT_EQ(lines(0), (QStringList{"-Pressed", "000001020411", "0206010204201234", "-Released", "-Held",
                                     "0204010204200000", "000001020411", "00000000000C"}));
    EXPECT_EQ(lines(1), (QStringList{"-Pressed", "-Released", "-Held"}));
    // Right clicks add entries without moving the tree's selection off the event.
    EXPECT_EQ(treePanel()->selectedNode(), held);
    // Entries carry the names the tree gives: a command below a nested entry
    // is named by number, an unrelated broadcast has an empty name.
    auto* list = panel->findChild<QListWidget*>("EventCmdLst");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "House::Hall::Switch B::Relay::Set level   0000");
    EXPECT_EQ(list->item(1)->text(), "1.2.4::17");
    EXPECT_EQ(list->item(2)->text(), "");
}

// Two quick right clicks on a command, delivered as the platform delivers a
// double click: each adds the command, and the selection and the event panel
// stay.
TEST_F(MainFrmEventTest, QuickRightClicksEachAddTheirCommand) {
    treePanel()->selectNode(held);
    ASSERT_TRUE(window.eventPanel()->isVisible());
    const QRect rect = treeView()->visualRect(treePanel()->model()->indexOf(setLevel));
    ASSERT_TRUE(rect.isValid());
    QWindow* handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    const QPoint at = treeView()->viewport()->mapTo(&window, rect.center());
    // The double click is sent to the window handle at the viewport point mapped into window
    // coordinates. The release that follows completes the second click.
    QTest::mouseDClick(handle, Qt::RightButton, {}, at);
    QTest::mouseRelease(handle, Qt::RightButton, {}, at);

    EXPECT_EQ(treePanel()->selectedNode(), held);
    EXPECT_TRUE(window.eventPanel()->isVisible());
    // Exactly two identical entries: the double click added neither fewer nor more than two.
    EXPECT_EQ(lines(0), (QStringList{"-Pressed", "000001020411", "0206010204201234", "-Released", "-Held",
                                     "0204010204200000", "0204010204200000"}));
}

// With the mouse over a control that has a hint, the status line shows its
// long text; off it, "Ready". The item panels keep 8 pixels inside their
// edges.
TEST_F(MainFrmEventTest, StatusLineShowsTheHintOfTheControlUnderTheMouse) {
    // The window is made active before hovering, so the status line shows the hints of controls
    // under the mouse.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    treePanel()->selectNode(held);
    EventPanel* panel = window.eventPanel();
    ASSERT_TRUE(panel->isVisible());
    QWindow* handle = window.windowHandle();
    const auto hover = [&](const char* name, bool corner = false) {
        auto* w = window.findChild<QWidget*>(name);
        EXPECT_TRUE(w && w->isVisible()) << name;
        if (w)
            QTest::mouseMove(handle, w->mapTo(&window, corner ? QPoint(w->width() - 3, w->height() - 3)
                                                              : w->rect().center()));
        return window.statusBar()->currentMessage();
    };
    EXPECT_EQ(hover("ObjectsTre"), "Click to select an object, right click to add to event commands.");
    EXPECT_EQ(hover("SearchEdt"), "Type a text an hit Enter key to search the project for it.");
    EXPECT_EQ(hover("EventSameCmb"), "Determines if this event must be same as another event.");
    EXPECT_TRUE(hover("EventDataEdt").startsWith("Specifies command extra data. Type data in HEX format."));
    EXPECT_EQ(hover("EventUpLbl"), "Moves selected command up.");
    EXPECT_EQ(hover("ToolbarBvl", true), "Ready");
    EXPECT_EQ(hover("SplitterPnl"), "Drag mouse to resize window parts.");

    EXPECT_EQ(panel->findChild<QWidget*>("EventSameCmb")->y(), 8);
    EXPECT_EQ(panel->findChild<QWidget*>("EventSameLbl")->x(), 8);
    treePanel()->selectNode(setLevel);
    auto* info = window.commandPanel()->findChild<QWidget*>("CommandInfoLbl");
    // Each item panel's top-left control sits 8 pixels inside its edges.
    EXPECT_EQ(info->pos(), QPoint(8, 8));

    // Selects the tree's first top-level node, whose panel holds the name and address edits.
    treePanel()->selectNode(treePanel()->model()->nodeId(treeView()->model()->index(0, 0)));
    EXPECT_EQ(hover("PropNameEdt"), "Specifies object name.");
    EXPECT_EQ(hover("PropAddressEdt"), "This is the object address. (1-255)");
}

TEST_F(MainFrmEventTest, SelectingItemsShowsTheirPanels) {
    CommandPanel* commands = window.commandPanel();
    treePanel()->selectNode(setLevel);
    EXPECT_TRUE(commands->isVisible());
    EXPECT_FALSE(window.eventPanel()->isVisible());
    // In the main window, the command to execute is named by its tree path.
    EXPECT_EQ(project.currentCmd2Exec(), "House::Hall::Switch B::Relay::Set level");
    EXPECT_TRUE(window.descriptionMemo()->toPlainText().contains("Command Code: 0x20"));

    treePanel()->selectNode(level);
    EXPECT_TRUE(commands->isVisible());
    EXPECT_EQ(commands->parameterText(), "0-100\r\npercent");
    // Selecting a variable shows its parameters but keeps the previous command to execute.
    EXPECT_EQ(project.currentCmd2Exec(), "House::Hall::Switch B::Relay::Set level");

    treePanel()->selectNode(allOff);
    // A broadcast is named with the "BROADCAST::" prefix.
    EXPECT_EQ(project.currentCmd2Exec(), "BROADCAST::All off");

    treePanel()->selectNode(held);
    EXPECT_FALSE(commands->isVisible());
    EXPECT_TRUE(window.eventPanel()->isVisible());
}

TEST_F(MainFrmEventTest, MoveKeysInTheFocusedListMoveCommandsNotObjects) {
    EventPanel* panel = window.eventPanel();
    ASSERT_TRUE(panel->showEvent(0, 0));
    panel->show();
    // Pressed of Switch A is shown; the tree keeps its selection elsewhere.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* list = panel->findChild<QListWidget*>("EventCmdLst");
    list->setFocus();
    list->setCurrentRow(0);
    // Snapshots the children of the first top-level node, so the keys can be shown to move list
    // entries and leave the tree alone.
    const auto before = project.tree().children(project.tree().children(NoNode).front());
    const std::vector<NodeId> roots(before.begin(), before.end());
    QTest::keyClick(list, Qt::Key_F8);
    // F8 moved the first entry below the second; F7 then restores the original order.
    EXPECT_EQ(lines(0)[2], "000001020411");
    QTest::keyClick(list, Qt::Key_F7);
    EXPECT_EQ(lines(0)[1], "000001020411");
    const auto after = project.tree().children(project.tree().children(NoNode).front());
    EXPECT_EQ(std::vector<NodeId>(after.begin(), after.end()), roots);
}

// Two sample dimmers made the way the user makes them; one's event gets the
// other's command by a right click, and the compiler lays it into the image.
TEST(EventEditorInTheProgram, SampleDimmerCommandReachesTheChain) {
    Workspace workspace;
    Project& project = workspace.project();
    project.store().setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
    ASSERT_TRUE(project.store().LoadDeviceIni("Dimmer2"));
    TMainFrm window{workspace};
    window.resize(900, 700);
    window.show();
    ObjectCommands& commands = window.objectCommands();
    const NodeId subgroup = commands.newSubgroup(commands.newGroup());
    DeviceFactory factory(project);
    const int a = factory.createDevice("Dimmer2", subgroup);
    const int b = factory.createDevice("Dimmer2", subgroup);
    ASSERT_TRUE(a >= 0 && b >= 0);
    // Finds the node with `text` among the nodes under `device`'s tree node, or NoNode.
    const auto find = [&](int device, const QString& text) {
        const ObjectTree& tree = project.tree();
        for (NodeId node : tree.preOrder()) {
            if (tree.text(node) == text &&
                tree.ancestorAtLevel(node, NodeKind::Device) == project.device(device).TreeNode)
                return node;
        }
        return NoNode;
    };
    ObjectTreePanel* treePanel = window.objectTreePanel();
    treePanel->tree()->expandAll();
    treePanel->selectNode(find(a, "Channel 1 reached level"));
    ASSERT_TRUE(window.eventPanel()->isVisible());

    const QRect rect = treePanel->tree()->visualRect(treePanel->model()->indexOf(find(b, "Set level")));
    QTest::mouseClick(treePanel->tree()->viewport(), Qt::RightButton, {}, rect.center());
    const Bytes& target = project.device(b).EEPROM;
    // The target's address is taken from EEPROM bytes 6 to 8, as six hex digits. The expected line
    // is then "0202", that address and "200000".
    const QString address = QString::asprintf("%02X%02X%02X", target[6], target[7], target[8]);
    EXPECT_EQ(project.device(a).EventsC, (QStringList{"-Channel 1 reached level", "0202" + address + "200000",
                                                      "-Channel 2 reached level"}));

    // Compiling writes the chains into each device's EEPROM image.
    ASSERT_TRUE(window.workspace().compileChains().ok());
    const Bytes& image = project.device(a).EEPROM;
    // Byte 20 of the image points at the record. The assertions keep the nine bytes read below
    // inside the image.
    const int record = image[20];
    ASSERT_GE(record, EventChain::MinPointer);
    ASSERT_LT(record + 8, int(image.size()));
    // The record starts with the target's three address bytes and includes the 0x20 command code.
    EXPECT_EQ(Bytes(image.begin() + record, image.begin() + record + 9),
              (Bytes{target[6], target[7], target[8], 0, 3, 0x20, 0, 0, 0}));
}

class CommandPanelTest : public EventProjectFixture {
protected:
    void SetUp() override {
        EventProjectFixture::SetUp();
        panel.setCommandNamer(numericName);
    }
    CommandPanel panel{project};
};

TEST_F(CommandPanelTest, SelectionSetsOrKeepsOrClearsTheCommandToExecute) {
    using CommandInfo::Kind;
    ASSERT_TRUE(panel.showItemNamed(1, Kind::Command, "Set level"));
    // The panel's own namer gives the numeric name of device 1's command.
    EXPECT_EQ(project.currentCmd2Exec(), "1.2.4::32");
    EXPECT_TRUE(panel.parameterText().startsWith("Input parameters [2-6 bytes]"));

    ASSERT_TRUE(panel.showItemNamed(1, Kind::Variable, "Level"));
    // Showing a variable leaves the command to execute set by the previous command.
    EXPECT_EQ(project.currentCmd2Exec(), "1.2.4::32");
    EXPECT_EQ(panel.parameterText(), "0-100\r\npercent");

    ASSERT_TRUE(panel.showItem(0, CommandInfo::Kind::Broadcast, 0));
    EXPECT_EQ(project.currentCmd2Exec(), "BROADCAST::All off");

    // Each pass first sets a command, then looks up a name that does not exist for its kind. The
    // failed lookup clears both the command to execute and the parameter text.
    for (auto [kind, name] :
         {std::pair{Kind::Command, "Nope"}, {Kind::Broadcast, "Toggle"}, {Kind::Variable, "X"}}) {
        ASSERT_TRUE(panel.showItem(0, CommandInfo::Kind::Command, 1));
        EXPECT_FALSE(panel.showItemNamed(0, kind, name));
        EXPECT_EQ(project.currentCmd2Exec(), "");
        EXPECT_EQ(panel.parameterText(), "");
    }
    // A device index the project does not have is refused.
    EXPECT_FALSE(panel.showItem(7, CommandInfo::Kind::Command, 0));
}

TEST_F(CommandPanelTest, ExecuteIsUnavailableWithoutTheSendDialog) {
    auto* exec = panel.findChild<GlyphLabel*>("CommandExecLbl");
    ASSERT_TRUE(exec);
    EXPECT_FALSE(exec->isEnabled());
    EXPECT_FALSE(exec->toolTip().isEmpty());
    int runs = 0;
    panel.setExecuteHandler([&runs] { ++runs; });
    // Installing a handler enables the execute glyph; a click then runs the handler once.
    EXPECT_TRUE(exec->isEnabled());
    emit exec->clicked();
    EXPECT_EQ(runs, 1);
}

} // namespace
