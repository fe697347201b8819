#include "app/shell/MainFrm.h"
#include "editor/project/ByteState.h"
#include "editor/project/Project.h"
#include "editor/properties/ui/PropertyPanel.h"
#include "editor/properties/ui/PropertyPanelStack.h"
#include "editor/script/FormulaBudget.h"
#include "editor/script/RunExpression.h"
#include "editor/selection/SelectionEdits.h"
#include "editor/selection/SelectionText.h"
#include "editor/selection/ui/SelectedItemPanel.h"
#include "editor/selection/ui/SelectionPanel.h"
#include "editor/tree/ObjectTreeModel.h"
#include "editor/tree/ui/ObjectTreePanel.h"
#include "widgets/GlyphLabel.h"
#include "workspace/Workspace.h"

#include "../../support/CraftedDefinitions.h"
#include "support/FakeFilePrompts.h"
#include "support/ModalWatch.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Stands in for an item panel: records what it was asked to show.
class RecordingItemPanel : public SelectedItemPanel {
public:
    QWidget* widget() override { return &Widget; }
    void showItem(const SelectionView& view) override {
        shownItem = view.itemNode;
        wasFilling = owner->FillingPropertiesBox();
        Widget.show();
    }
    void treeNodeRightClicked(NodeId node) override { rightClicked = node; }

    QWidget Widget;
    const SelectionPanel* owner = nullptr;
    NodeId shownItem = NoNode;
    NodeId rightClicked = NoNode;
    bool wasFilling = false;
};

class SelectionPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        project.store().setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
        frm.show();
        subgroup = frm.objectCommands().newSubgroup(frm.objectCommands().newGroup());
    }

    int addDevice(const QString& type) {
        if (project.library().indexOf(type) < 0 && !frm.objectCommands().addToLibrary(type))
            return -1;
        return frm.objectCommands().use(project.library().indexOf(type), subgroup);
    }
    NodeId child(NodeId node, std::initializer_list<int> rows) const {
        for (const int r : rows)
            node = project.tree().child(node, r);
        return node;
    }
    bool select(NodeId node) { return frm.objectTreePanel()->selectNode(node); }
    template <typename T> T* find(const char* name) const {
        return frm.findChild<T*>(QString::fromLatin1(name));
    }
    QWidget* shown(const char* name) const {
        QWidget* w = find<QWidget>(name);
        return w && w->isVisibleTo(&frm) ? w : nullptr;
    }
    Bytes bytes(int device, int from, int count) const {
        const Bytes& image = project.device(device).EEPROM;
        return Bytes(image.begin() + from, image.begin() + from + count);
    }
    quint8 kind(int device, int address) const {
        return ByteState::kind(project.copies().GetActiveEEByteState(device, address));
    }
    PropertyPanelStack& stack() const { return *frm.selectionPanel()->propertyPanels(); }
    // Everything a run of typing in the address or ID field could touch.
    struct Trace {
        std::vector<Bytes> images;
        std::vector<std::vector<Bytes>> states; // per copy, per device
        std::vector<std::vector<DeviceId>> ids; // per copy, per device
        bool modified = false;
    };
    // Field by field, so that a failure shows which.
    static void expectSame(const Trace& actual, const Trace& expected) {
        EXPECT_EQ(actual.images, expected.images);
        EXPECT_EQ(actual.states, expected.states);
        EXPECT_EQ(actual.ids, expected.ids);
        EXPECT_EQ(actual.modified, expected.modified);
    }
    Trace trace() const {
        Trace t;
        for (int d = 0; d < project.deviceCount(); ++d)
            t.images.push_back(project.device(d).EEPROM);
        for (const TProjectCopy& copy : project.copies().copies()) {
            t.states.emplace_back();
            t.ids.emplace_back();
            for (const TCopyDevice& device : copy.Devices) {
                t.states.back().push_back(device.ByteStates.toBytes());
                t.ids.back().push_back(device.DeviceID);
            }
        }
        t.modified = project.isModified();
        return t;
    }
    // Every byte of every device in sync in every copy, as after programming
    // each copy's devices; the first copy active and the project saved.
    void programEveryCopy() {
        for (int c = 0; c < project.copies().count(); ++c) {
            project.activateCopy(c);
            for (int d = 0; d < project.deviceCount(); ++d) {
                Bytes states = project.copies().active().Devices[size_t(d)].ByteStates.toBytes();
                for (quint8& state : states)
                    state |= ByteState::InSync;
                project.setActiveByteStates(d, 0, states);
            }
        }
        project.activateCopy(0);
        project.clearModified();
    }
    // Writes the definition `ini` of `type` (with an icon) into a devices
    // folder of the test's own and adds a device of it; its index, or -1.
    int addCraftedDevice(QTemporaryDir& devices, const QString& type, const QByteArray& ini) {
        QFile file(devices.filePath(type + QStringLiteral(".ini")));
        if (!file.open(QIODevice::WriteOnly) || file.write(ini) != ini.size())
            return -1;
        file.close();
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::gray);
        if (!icon.save(devices.filePath(type + QStringLiteral(".png")), "PNG"))
            return -1;
        project.store().setDevicesDir(devices.path());
        return addDevice(type);
    }
    // Clicks the device's first sub-item in the tree, in the active window,
    // as a user selects it; whether its property panel shows.
    bool clickSubItem(int device) {
        QApplication::setActiveWindow(&frm);
        if (!QTest::qWaitForWindowActive(&frm))
            return false;
        QTreeView* tree = frm.objectTreePanel()->tree();
        const QModelIndex sub =
            frm.objectTreePanel()->model()->indexOf(child(project.device(device).TreeNode, {0}));
        tree->scrollTo(sub);
        const QRect row = tree->visualRect(sub);
        if (row.isEmpty())
            return false;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
        return stack().shownPanel() != nullptr;
    }
    // A Relay4 at 1.1.1, selected in the active window, ready for typing.
    int selectedRelay4() {
        const int d = addDevice("Relay4");
        EXPECT_TRUE(select(project.device(d).TreeNode));
        QApplication::setActiveWindow(&frm);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frm));
        return d;
    }

    Workspace workspace;

    Project& project = workspace.project();
    TMainFrm frm{workspace};
    NodeId subgroup = NoNode;
};

// Every sample type: its device shows the general fields, and every
// sub-item with properties shows a panel in which a change reaches the image.
TEST_F(SelectionPanelTest, EverySampleDeviceShowsAndStoresItsProperties) {
    const QStringList types = QDir(QStringLiteral(OVIRA_SAMPLES "/devices"))
                                  .entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name)
                                  .replaceInStrings(QStringLiteral(".ini"), QString());
    ASSERT_FALSE(types.isEmpty());
    int panelsEdited = 0;
    for (const QString& type : types) {
        SCOPED_TRACE(type.toStdString());
        const int d = addDevice(type);
        ASSERT_GE(d, 0);
        const NodeId node = project.device(d).TreeNode;
        ASSERT_TRUE(select(node));
        EXPECT_TRUE(shown("GeneralPropsPnl"));
        EXPECT_TRUE(shown("PropIDEdt"));
        EXPECT_FALSE(shown("PropIconCmb"));
        EXPECT_EQ(frm.selectionPanel()->SelectedDeviceIndex(), d);

        for (const NodeId sub : project.tree().children(node)) {
            ASSERT_TRUE(select(sub));
            PropertyPanel* panel = stack().shownPanel();
            if (!panel)
                continue;
            const Bytes before = project.device(d).EEPROM;
            project.clearModified();
            if (auto* box = panel->findChild<QCheckBox*>()) {
                box->click();
            } else if (auto* combo = panel->findChild<QComboBox*>(); combo && combo->count() > 1) {
                combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
            } else if (auto* edit = panel->findChild<QLineEdit*>()) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, edit->text() == "7" ? "8" : "7");
                QTest::keyClick(edit, Qt::Key_Return);
            }
            EXPECT_NE(project.device(d).EEPROM, before) << project.tree().text(sub).toStdString();
            EXPECT_TRUE(project.isModified());
            ++panelsEdited;
        }
    }
    EXPECT_GT(panelsEdited, int(types.size()));
}

TEST_F(SelectionPanelTest, GeneralFieldsEditTheDevice) {
    const int d = addDevice("Relay4");
    ASSERT_GE(d, 0);
    auto* address = find<QLineEdit>("PropAddressEdt");
    ASSERT_TRUE(select(subgroup));
    address->setText("20");
    EXPECT_EQ(project.tree().GetObjectAddress(subgroup), 20);
    EXPECT_EQ(project.device(d).EEPROM[ImageHeader::Subgroup], 20);

    ASSERT_TRUE(select(project.device(d).TreeNode));
    EXPECT_EQ(address->displayText(), "1.20.1  ");
    EXPECT_EQ(find<QPlainTextEdit>("ProperyDescMem")->toPlainText(),
              "Four relay outputs; the first two have a local push-button input.");
    project.clearModified();
    address->setText("1.20.256");
    EXPECT_EQ(project.device(d).EEPROM[ImageHeader::Device], 1);
    EXPECT_FALSE(project.isModified());
    address->setText("1.20.42");
    EXPECT_EQ(project.device(d).EEPROM[ImageHeader::Device], 42);
    EXPECT_EQ(kind(d, ImageHeader::Device), ByteState::Address);
    EXPECT_TRUE(project.isModified());

    auto* id = find<QLineEdit>("PropIDEdt");
    EXPECT_EQ(id->displayText(), "0A01 0000 0000");
    id->setText("0A01 0012 3");
    EXPECT_EQ(bytes(d, 2, 4), Bytes({0, 0, 0, 0}));
    id->setText("0A01 0012 3456");
    EXPECT_EQ(bytes(d, 2, 4), Bytes({0x00, 0x12, 0x34, 0x56}));
    EXPECT_EQ(project.copies().GetActiveDeviceID(d), "0A0100123456");

    auto* name = find<QLineEdit>("PropNameEdt");
    name->setText("Hall relays");
    EXPECT_EQ(project.tree().text(project.device(d).TreeNode), "Hall relays");

    // A tagged sub-item shows its tag as the placeholder.
    const NodeId relay1 = child(project.device(d).TreeNode, {1});
    ASSERT_TRUE(select(relay1));
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(name->placeholderText(), "<Relay 1>");
    EXPECT_FALSE(shown("PropAddressEdt"));
    name->setText("Kitchen");
    EXPECT_EQ(project.tree().text(relay1), "Kitchen <Relay 1>");
    EXPECT_EQ(stack().shownPanel()->subItem(), 1);
}

// Typing fills the editable part of the address and the device ID from its
// start, whatever the caret or selection covered: a typed digit equal to a
// character of the fixed part (1.1. or 0A01) is never taken for it.
TEST_F(SelectionPanelTest, TypingFillsTheEditablePartOfAddressAndId) {
    enum class Caret { SelectAll, Home, ClickOnFixedPart };
    const int d = selectedRelay4();
    auto* address = find<QLineEdit>("PropAddressEdt");
    auto* id = find<QLineEdit>("PropIDEdt");
    ASSERT_EQ(address->displayText(), "1.1.1  ");
    ASSERT_EQ(id->displayText(), "0A01 0000 0000");

    auto place = [](QLineEdit* edit, Caret caret) {
        switch (caret) {
        case Caret::SelectAll:
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            break;
        case Caret::Home:
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Home);
            break;
        case Caret::ClickOnFixedPart:
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
            break;
        }
    };
    for (const Caret caret : {Caret::SelectAll, Caret::Home, Caret::ClickOnFixedPart}) {
        SCOPED_TRACE(int(caret));
        place(address, caret);
        QTest::keyClicks(address, "12");
        EXPECT_EQ(address->displayText(), "1.1.12 ");
        EXPECT_EQ(project.device(d).EEPROM[ImageHeader::Device], 12);
        QTest::keyClick(address, Qt::Key_End);
        QTest::keyClick(address, Qt::Key_Backspace);
        QTest::keyClick(address, Qt::Key_Backspace);
        QTest::keyClicks(address, "1");

        place(id, caret);
        QTest::keyClicks(id, "00123456");
        EXPECT_EQ(id->displayText(), "0A01 0012 3456");
        EXPECT_EQ(bytes(d, 2, 4), Bytes({0x00, 0x12, 0x34, 0x56}));
        place(id, caret);
        QTest::keyClicks(id, "12345678");
        EXPECT_EQ(bytes(d, 2, 4), Bytes({0x12, 0x34, 0x56, 0x78}));
    }
    // Backspace stops at the fixed part.
    address->setFocus();
    QTest::keyClick(address, Qt::Key_End);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(address, Qt::Key_Backspace);
    QTest::keyClicks(address, "7");
    EXPECT_EQ(address->displayText(), "1.1.7  ");
    EXPECT_EQ(project.device(d).EEPROM[ImageHeader::Group], 1);
    EXPECT_EQ(project.device(d).EEPROM[ImageHeader::Device], 7);
}

// Keys as a user presses them: Shift held for a capital letter.
void typeAsUser(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        const char key = char(c.toLatin1());
        QTest::keyClick(widget, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

// The address and the device ID typed or pasted as a user does, into a
// device at 1.1.1 with ID 0A01 0000 0000 beside a second one at 1.1.2, in a
// project of two copies whose bytes are all in sync: only a complete value
// in range is stored, the whole value may be typed with its fixed part, what
// the field cannot hold changes nothing (not a byte state, not the modified
// mark) and no box appears, and the field shows what is stored once the
// focus leaves it. A value stored and kept clears the in-sync marks it
// must: the address byte in every copy, the whole device in the active copy
// for an ID.
TEST_F(SelectionPanelTest, TypedAddressesAndIdsAreStoredOnlyWhenComplete) {
    enum class Field { DeviceAddress, SubgroupAddress, Id };
    enum How { Typed, Pasted, PastedFromMenu };
    const struct {
        const char* keys;
        Field field;
        How how;
        // After this many keys the project is still untouched (0: not looked at).
        int untouchedAfter;
        Bytes stored; // the first device's ID bytes 2-5 and address bytes 6-8
        const char* shownAfter;
    } cases[] = {
        {"1.1.3", Field::DeviceAddress, Typed, 0, {0, 0, 0, 0, 1, 1, 3}, "1.1.3  "},
        {"256", Field::DeviceAddress, Typed, 0, {0, 0, 0, 0, 1, 1, 1}, "1.1.1  "},
        {"0", Field::DeviceAddress, Typed, 0, {0, 0, 0, 0, 1, 1, 0}, "1.1.0  "},
        {"2.1.3", Field::DeviceAddress, Typed, 0, {0, 0, 0, 0, 1, 1, 1}, "1.1.1  "},
        {"1.1.300", Field::DeviceAddress, Typed, 0, {0, 0, 0, 0, 1, 1, 1}, "1.1.1  "},
        {"1.1.7", Field::DeviceAddress, Pasted, 0, {0, 0, 0, 0, 1, 1, 7}, "1.1.7  "},
        {"1.1.9", Field::DeviceAddress, PastedFromMenu, 0, {0, 0, 0, 0, 1, 1, 9}, "1.1.9  "},
        {"256", Field::DeviceAddress, Pasted, 0, {0, 0, 0, 0, 1, 1, 1}, "1.1.1  "},
        {"20", Field::SubgroupAddress, Typed, 0, {0, 0, 0, 0, 1, 20, 1}, "1.20 "},
        {"0A01 4444 5555", Field::Id, Typed, 0, {0x44, 0x44, 0x55, 0x55, 1, 1, 1}, "0A01 4444 5555"},
        {"0012 3456", Field::Id, Typed, 6, {0x00, 0x12, 0x34, 0x56, 1, 1, 1}, "0A01 0012 3456"},
        {"0012 3", Field::Id, Typed, 6, {0, 0, 0, 0, 1, 1, 1}, "0A01 0000 0000"},
        {"0B01 1111 1111", Field::Id, Typed, 0, {0, 0, 0, 0, 1, 1, 1}, "0A01 0000 0000"},
        {"0a01 1234 abcd", Field::Id, Typed, 0, {0x12, 0x34, 0xAB, 0xCD, 1, 1, 1}, "0A01 1234 ABCD"},
        {"0A01 00AB CDEF", Field::Id, Pasted, 0, {0x00, 0xAB, 0xCD, 0xEF, 1, 1, 1}, "0A01 00AB CDEF"},
        {"0000 0000", Field::Id, Typed, 0, {0, 0, 0, 0, 1, 1, 1}, "0A01 0000 0000"},
        {"1", Field::DeviceAddress, Typed, 0, {0, 0, 0, 0, 1, 1, 1}, "1.1.1  "},
        {"2.1.1", Field::SubgroupAddress, Typed, 0, {0, 0, 0, 0, 1, 1, 1}, "1.1  "},
    };
    project.addCopy(QStringLiteral("Second"));
    const int d = selectedRelay4();
    const int other = addDevice("Relay4");
    const NodeId deviceNode = project.device(d).TreeNode;
    auto* address = find<QLineEdit>("PropAddressEdt");
    auto* id = find<QLineEdit>("PropIDEdt");
    auto* name = find<QLineEdit>("PropNameEdt");
    const Bytes start{0, 0, 0, 0, 1, 1, 1};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        SCOPED_TRACE(int(c.how));
        ASSERT_TRUE(SelectionEdits::setAddress(project, subgroup, "1"));
        ASSERT_TRUE(SelectionEdits::setAddress(project, deviceNode, "1"));
        ASSERT_TRUE(SelectionEdits::setDeviceId(project, d, "00000000"));
        ASSERT_EQ(bytes(d, 2, 7), start);
        ASSERT_TRUE(select(project.device(other).TreeNode));
        ASSERT_TRUE(select(c.field == Field::SubgroupAddress ? subgroup : deviceNode));
        programEveryCopy();
        const Trace before = trace();
        QApplication::setActiveWindow(&frm);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
        ModalWatch modals;

        QLineEdit* edit = c.field == Field::Id ? id : address;
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        const QString keys = QString::fromLatin1(c.keys);
        if (c.how == Pasted) {
            QGuiApplication::clipboard()->setText(keys);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        } else if (c.how == PastedFromMenu) {
            QGuiApplication::clipboard()->setText(keys);
            // The caret after the digits, where a click leaves it.
            QTest::keyClick(edit, Qt::Key_End);
            QTest::mouseClick(frm.windowHandle(), Qt::RightButton, {},
                              edit->mapTo(&frm, edit->rect().center()));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            const QList<QAction*> items = menu->actions();
            const auto paste = std::find_if(items.begin(), items.end(), [](const QAction* item) {
                return item->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste"));
            });
            ASSERT_NE(paste, items.end());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*paste).center());
        } else if (c.untouchedAfter > 0) {
            typeAsUser(QApplication::focusWidget(), keys.left(c.untouchedAfter));
            EXPECT_EQ(bytes(d, 2, 7), start);
            EXPECT_FALSE(project.isModified());
            typeAsUser(QApplication::focusWidget(), keys.mid(c.untouchedAfter));
        } else {
            typeAsUser(QApplication::focusWidget(), keys);
        }
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(bytes(d, 2, 7), c.stored);
        // The subgroup's address reaches every device under it.
        EXPECT_EQ(bytes(other, ImageHeader::Subgroup, 1), Bytes{c.stored[5]});
        EXPECT_EQ(project.tree().GetObjectAddress(deviceNode), c.stored[6]);
        EXPECT_EQ(project.tree().GetObjectAddress(subgroup), c.stored[5]);
        EXPECT_EQ(project.copies().GetActiveDeviceID(d).mid(4),
                  SelectionText::deviceIdDigits(project.device(d).EEPROM));
        // What the stored value changes, and nothing else.
        Trace expected = before;
        if (c.stored != start) {
            expected.modified = true;
            for (const int device : {d, other})
                expected.images[size_t(device)] = project.device(device).EEPROM;
            if (c.field == Field::Id) {
                for (quint8& state : expected.states[0][size_t(d)])
                    state &= ByteState::KindMask;
                std::copy(c.stored.begin(), c.stored.begin() + 4, expected.ids[0][size_t(d)].begin() + 2);
            } else {
                const int byte =
                    c.field == Field::SubgroupAddress ? ImageHeader::Subgroup : ImageHeader::Device;
                for (auto& copy : expected.states) {
                    copy[size_t(d)][size_t(byte)] = ByteState::Address;
                    if (c.field == Field::SubgroupAddress)
                        copy[size_t(other)][size_t(byte)] = ByteState::Address;
                }
            }
        }
        expectSame(trace(), expected);

        QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
        EXPECT_EQ(QApplication::focusWidget(), name);
        EXPECT_EQ(edit->displayText(), QString::fromLatin1(c.shownAfter));
        EXPECT_EQ(bytes(d, 2, 7), c.stored);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(modals.seen(), 0);
    }
}

// Typing that the fields cannot hold, after passing through values they
// can ("2" and "25" on the way to "256", a whole ID on the way to one digit
// too many), saves as the project did before it: same bytes, byte states
// in sync, nothing to save.
TEST_F(SelectionPanelTest, UndoneTypingSavesAsBefore) {
    const int d = selectedRelay4();
    addDevice("Relay4");
    project.addCopy(QStringLiteral("Second"));
    programEveryCopy();
    FakeFilePrompts prompts;
    frm.projectFile().setPrompts(prompts);
    QTemporaryDir dir;
    auto saved = [&](const char* name) {
        prompts.saveFile = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(frm.projectFile().SaveProject(true));
        QFile file(prompts.saveFile);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray plain = saved("plain.ovp");
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_TRUE(select(project.device(d).TreeNode));
    QApplication::setActiveWindow(&frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));

    auto* address = find<QLineEdit>("PropAddressEdt");
    auto* id = find<QLineEdit>("PropIDEdt");
    for (const auto& [edit, keys] : {std::pair{address, "256"}, std::pair{address, "2.1.3"},
                                     std::pair{id, "0B01 1111 1111"}, std::pair{id, "0000 00001"}}) {
        SCOPED_TRACE(keys);
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        typeAsUser(edit, QString::fromLatin1(keys));
        EXPECT_FALSE(project.isModified());
        EXPECT_FALSE(frm.findChild<QWidget*>(QStringLiteral("ModifiedLbl"))->isVisibleTo(&frm));
    }
    EXPECT_EQ(saved("typed.ovp"), plain);
}

TEST_F(SelectionPanelTest, UncommittedPropertyEditHoldsTheSelection) {
    const int d = addDevice("Relay4");
    const NodeId relay1 = child(project.device(d).TreeNode, {1});
    ASSERT_TRUE(select(relay1));
    auto* delay = stack().shownPanel()->findChild<QLineEdit*>();
    ASSERT_NE(delay, nullptr);
    delay->setFocus();
    delay->selectAll();
    QTest::keyClicks(delay, "300");
    EXPECT_FALSE(select(project.device(d).TreeNode));
    EXPECT_EQ(frm.objectTreePanel()->selectedNode(), relay1);

    QTest::keyClick(delay, Qt::Key_Return);
    EXPECT_EQ(bytes(d, 28, 2), Bytes({0x01, 0x2C}));
    EXPECT_EQ(kind(d, 28), ByteState::UserData);
    EXPECT_TRUE(select(project.device(d).TreeNode));

    // The new-project reset forgets an edit left uncommitted.
    ASSERT_TRUE(select(relay1));
    delay = stack().shownPanel()->findChild<QLineEdit*>();
    QTest::keyClicks(delay, "5");
    ASSERT_TRUE(stack().isPropertyChanging());
    project.clear();
    EXPECT_FALSE(stack().isPropertyChanging());
    EXPECT_TRUE(select(frm.objectCommands().newGroup()));
}

// The same guard against a real click on the tree: the click neither takes
// the focus (which would commit the edit on the way) nor moves the selection.
TEST_F(SelectionPanelTest, ClickOnTheTreeLeavesAnUncommittedEditAndItsSelection) {
    const int d = addDevice("Relay4");
    const NodeId relay1 = child(project.device(d).TreeNode, {1});
    ASSERT_TRUE(select(relay1));
    QApplication::setActiveWindow(&frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    auto* delay = stack().shownPanel()->findChild<QLineEdit*>();
    ASSERT_NE(delay, nullptr);
    QTest::mouseClick(delay, Qt::LeftButton);
    QTest::keyClick(delay, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(delay, "300");

    QTreeView* tree = frm.objectTreePanel()->tree();
    const QRect deviceRow =
        tree->visualRect(frm.objectTreePanel()->model()->indexOf(project.device(d).TreeNode));
    ASSERT_FALSE(deviceRow.isEmpty());
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QTest::mouseClick(tree->viewport(), button, {}, deviceRow.center());
        EXPECT_EQ(frm.objectTreePanel()->selectedNode(), relay1);
        EXPECT_EQ(QApplication::focusWidget(), delay);
        EXPECT_TRUE(stack().isPropertyChanging());
        EXPECT_EQ(bytes(d, 28, 2), Bytes({0x00, 0x00}));
    }

    QTest::keyClick(delay, Qt::Key_Return);
    EXPECT_EQ(bytes(d, 28, 2), Bytes({0x01, 0x2C}));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, deviceRow.center());
    EXPECT_EQ(frm.objectTreePanel()->selectedNode(), project.device(d).TreeNode);
    EXPECT_EQ(QApplication::focusWidget(), tree);
}

TEST_F(SelectionPanelTest, PushButtonsGetNamesAndCommands) {
    const int d = addDevice("Relay4");
    const NodeId button = child(project.device(d).TreeNode, {5, 0});
    ASSERT_TRUE(select(button));
    ASSERT_TRUE(shown("ControlButtonPnl"));
    auto* name = find<QLineEdit>("PropNameEdt");
    EXPECT_EQ(name->maxLength(), 12);
    name->setText("Light");
    EXPECT_EQ(bytes(d, 40, 6), Bytes({0x4C, 0x69, 0x67, 0x68, 0x74, 0x00}));
    EXPECT_EQ(kind(d, 40), ByteState::UserData);

    // A right click on a command of the tree assigns it; the button stays selected.
    QTreeView* tree = frm.objectTreePanel()->tree();
    tree->expandAll();
    const NodeId command = child(project.device(d).TreeNode, {0, 2});
    ASSERT_EQ(project.tree().text(command), "Switch On");
    const QModelIndex index = frm.objectTreePanel()->model()->indexOf(command);
    tree->scrollTo(index);
    // On the command's icon and text, where the user points.
    const QRect item = tree->visualRect(index);
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, QPoint(item.left() + 20, item.center().y()));
    EXPECT_EQ(bytes(d, 54, 4), Bytes({1, 1, 1, 0x50}));
    auto* commandEdt = find<QLineEdit>("ControlButtonCmdEdt");
    EXPECT_FALSE(commandEdt->text().isEmpty());
    EXPECT_EQ(frm.objectTreePanel()->selectedNode(), button);

    project.clearModified();
    find<GlyphLabel>("ControlButtonCmdDelLbl")->click();
    EXPECT_EQ(bytes(d, 54, 4), Bytes(4, 0));
    EXPECT_EQ(kind(d, 54), ByteState::Definition);
    EXPECT_TRUE(commandEdt->text().isEmpty());
    EXPECT_TRUE(project.isModified());

    // A name of 16-bit characters in a keypad's first button.
    const int keypad = addDevice("Keypad6");
    const NodeId wide = child(project.device(keypad).TreeNode, {1, 2});
    ASSERT_TRUE(select(wide));
    ASSERT_TRUE(shown("ControlButtonPnl"));
    EXPECT_EQ(name->maxLength(), 8);
    name->setText("AB");
    EXPECT_EQ(bytes(keypad, 20, 6), Bytes({0x00, 0x41, 0x00, 0x42, 0x00, 0x00}));
    ASSERT_TRUE(select(button));

    // Del in the command edit clears it as well.
    const QRect again = tree->visualRect(index);
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, QPoint(again.left() + 20, again.center().y()));
    ASSERT_EQ(bytes(d, 54, 4), Bytes({1, 1, 1, 0x50}));
    QTest::keyClick(commandEdt, Qt::Key_Delete);
    EXPECT_EQ(bytes(d, 54, 4), Bytes(4, 0));
}

TEST_F(SelectionPanelTest, NewObjectPutsItsNameUpForTypingAndFieldsDescribeThemselves) {
    QApplication::setActiveWindow(&frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    frm.objectTreePanel()->ObjectNewGroupLblClick();
    auto* name = find<QLineEdit>("PropNameEdt");
    EXPECT_EQ(frm.focusWidget(), name);
    EXPECT_FALSE(name->text().isEmpty());
    EXPECT_EQ(name->selectedText(), name->text());

    auto* memo = find<QPlainTextEdit>("ProperyDescMem");
    EXPECT_EQ(memo->toPlainText(), "Specifies object name.");
    find<QLineEdit>("PropAddressEdt")->setFocus();
    EXPECT_EQ(memo->toPlainText(), "This is the object address. (1-255)");
    frm.objectTreePanel()->tree()->setFocus();
    EXPECT_EQ(memo->toPlainText(), "");
}

} // namespace

namespace {

TEST_F(SelectionPanelTest, ItemPanelsShowTheirItemsAndHearRightClicks) {
    RecordingItemPanel commands;
    commands.owner = frm.selectionPanel();
    frm.selectionPanel()->setItemPanel(ItemPanelKind::Command, &commands);
    const int d = addDevice("Relay4");
    const NodeId getStates = child(project.device(d).TreeNode, {0, 4});
    ASSERT_EQ(project.tree().text(getStates), "Get States");

    // An entry of the command's return list leads to the command.
    ASSERT_TRUE(select(child(getStates, {0})));
    EXPECT_EQ(commands.shownItem, getStates);
    EXPECT_TRUE(commands.wasFilling);
    EXPECT_FALSE(frm.selectionPanel()->FillingPropertiesBox());
    EXPECT_FALSE(shown("GeneralPropsPnl"));
    frm.selectionPanel()->ObjectsTreMouseDown(project.device(d).TreeNode);
    EXPECT_EQ(commands.rightClicked, project.device(d).TreeNode);

    ASSERT_TRUE(select(project.device(d).TreeNode));
    EXPECT_TRUE(commands.Widget.isHidden());
    // Removed again before it goes out of scope.
    frm.selectionPanel()->setItemPanel(ItemPanelKind::Command, nullptr);
}

// A definition whose formulas take far longer in all than the window waits
// for: selecting its sub-item shows the value that needs no formula, leaves
// the fields of endless formulas empty and says so in the status line.
TEST_F(SelectionPanelTest, FormulasOfOnePanelShareOneBudget) {
    constexpr int Count = 12; // each endless one takes its 200 ms limit at the least
    workspace.scriptHost().setActionBudget(FormulaBudget::PanelTotal); // a user's, not a test run's
    QTemporaryDir devices;
    const auto formula = [](int i) {
        return i == 0 ? QByteArray("[Value]")
                      : CraftedDefinitions::hostileFormula(CraftedDefinitions::Hostile::Loop);
    };
    const int d =
        addCraftedDevice(devices, QStringLiteral("Slow"),
                         CraftedDefinitions::definition({.properties = Count, .formulas = formula}));
    ASSERT_GE(d, 0);
    project.device(d).EEPROM[9] = 5;
    ASSERT_TRUE(clickSubItem(d));

    const auto value = [this](int i) {
        auto* edit = frm.findChild<QLineEdit*>(QStringLiteral("DevSlowProp%1Edt").arg(i));
        return edit ? edit->text() : QStringLiteral("(none)");
    };
    EXPECT_EQ(value(0), QStringLiteral("5"));
    EXPECT_EQ(value(Count - 1), QString());
    EXPECT_TRUE(frm.statusBar()->currentMessage().contains(QLatin1String("cut short")))
        << frm.statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(frm.statusBar()->currentMessage().contains(QLatin1String("Slow")));
}

// At a user's settings (each formula 200 ms, each window action 400 ms), a
// value typed into a field whose SetF never ends is not stored: the formula
// is stopped at its own time limit (or, on a machine too busy to answer in
// time, at the budget), the image, the byte states and the modified mark
// stay as they were, the field shows the stored value again and the status
// line says that the value was not stored and why. A SetF that fails on its
// own stores 0 raised to the minimum, 100, as before (with a generous budget,
// so that a busy machine cannot cut it).
TEST_F(SelectionPanelTest, AValueWhoseConversionALimitEndedIsNotStored) {
    ScriptHost& host = workspace.scriptHost();
    ASSERT_EQ(host.timeLimit(), ScriptHost::DefaultTimeLimit);
    host.setActionBudget(FormulaBudget::PanelTotal); // a user's, not a test run's
    const std::vector<QByteArray> setFs = {
        "while(true){}",
        CraftedDefinitions::hostileFormula(CraftedDefinitions::Hostile::Loop),
        "Math.floor(",
        "'no number'",
    };
    constexpr size_t Endless = 2;
    QTemporaryDir devices;
    const int d =
        addCraftedDevice(devices, QStringLiteral("Convert"), CraftedDefinitions::conversions(setFs));
    ASSERT_GE(d, 0);
    Bytes& image = project.device(d).EEPROM;
    for (size_t i = 0; i < setFs.size(); ++i) {
        image[9 + 2 * i] = 0x03; // 800
        image[10 + 2 * i] = 0x20;
    }
    ASSERT_TRUE(clickSubItem(d));
    const QStringList notStored = {
        "A formula of the Convert definition was stopped at its time limit of 200 ms; the value was not "
        "stored.",
        "The Convert definition's formulas were cut short after 400 ms; the value was not stored."};

    for (size_t i = 0; i < setFs.size(); ++i) {
        SCOPED_TRACE(setFs[i].toStdString());
        const bool endless = i < Endless;
        if (!endless)
            host.setActionBudget(std::chrono::seconds(60));
        const int at = 9 + 2 * int(i);
        const std::vector<quint8> statesBefore = {project.copies().GetActiveEEByteState(d, at),
                                                  project.copies().GetActiveEEByteState(d, at + 1)};
        project.clearModified();
        frm.statusBar()->clearMessage();
        auto* edit = frm.findChild<QLineEdit*>(QStringLiteral("DevConvertProp%1Edt").arg(i));
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("250"));
        QTest::keyClick(edit, Qt::Key_Return);

        const QString message = frm.statusBar()->currentMessage();
        if (endless) {
            EXPECT_EQ(bytes(d, at, 2), (Bytes{0x03, 0x20}));
            EXPECT_EQ((std::vector<quint8>{project.copies().GetActiveEEByteState(d, at),
                                           project.copies().GetActiveEEByteState(d, at + 1)}),
                      statesBefore);
            EXPECT_FALSE(project.isModified());
            EXPECT_EQ(edit->text(), QStringLiteral("800"));
            EXPECT_TRUE(notStored.contains(message)) << message.toStdString();
        } else {
            EXPECT_EQ(bytes(d, at, 2), (Bytes{0x00, 0x64}));
            EXPECT_EQ(kind(d, at), ByteState::UserData);
            EXPECT_EQ(kind(d, at + 1), ByteState::UserData);
            EXPECT_TRUE(project.isModified());
            EXPECT_EQ(edit->text(), QStringLiteral("100"));
            EXPECT_FALSE(message.contains(QLatin1String("not stored"))) << message.toStdString();
        }
        EXPECT_FALSE(stack().isPropertyChanging());
    }
}

} // namespace
