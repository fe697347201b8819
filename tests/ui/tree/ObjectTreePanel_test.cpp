/*
 * Exercises the object tree panel and the library panel together on a project whose device folder
 * is a temporary directory holding one device type, Lamp, with an icon. Tests press glyph buttons,
 * trigger actions and send keys or mouse clicks, then check the project, the tree model and which
 * buttons are enabled. Delete questions go to a prompt object that counts them, and a selection
 * guard lets tests hold the selection still. Two further tests build the whole main window to
 * check the tree's layout and widget names.
 */
#include "app/shell/MainFrm.h"
#include "common/EditorPrompts.h"
#include "editor/TreeTestSupport.h"
#include "editor/library/ui/LibraryPanel.h"
#include "editor/project/Project.h"
#include "editor/tree/ObjectCommands.h"
#include "editor/tree/ObjectTreeModel.h"
#include "editor/tree/ui/ObjectTreePanel.h"
#include "workspace/Workspace.h"

#include "widgets/GlyphLabel.h"
#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Answers every question with answer, which a test can flip between clicks, and counts the
// questions; warnings and errors are dropped.
class YesPrompts : public EditorPrompts {
public:
    bool answer = true;
    int questions = 0;
    bool ask(const QString&) override {
        ++questions;
        return answer;
    }
    void warn(const QString&) override {}
    void error(const QString&) override {}
};

class ObjectTreePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile ini(dir.filePath("Lamp.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // A device description with one sub item and one event, enough for Use to build a device
        // node with one child.
        ini.write(
            "[General]\nEEPROMSize=16\nSubItems=Light[O]\n[Events]\nCount=1\nEvnt0CAdr=9\nEvnt0Name=On\n");
        ini.close();
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::blue);
        // A uniformly blue icon, so any sampled pixel of the tree's decoration shows whether the
        // icon came from this file.
        ASSERT_TRUE(icon.save(dir.filePath("Lamp.png")));
        project.store().setDevicesDir(dir.path());
        window.resize(400, 600);
        // Showing the window gives the tree real geometry, which the visualRect and mouse-click
        // checks depend on.
        window.show();
    }

    GlyphLabel* button(const char* name) { return window.findChild<GlyphLabel*>(name); }
    // ASSERT_NE in a void helper only returns from the helper, so a missing button fails the test
    // without being clicked.
    void click(const char* name) {
        GlyphLabel* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    NodeId selected() const { return treePanel.selectedNode(); }

    QTemporaryDir dir;
    Project project;
    YesPrompts prompts;
    // commands needs project and prompts, and the panels need commands and window, so these
    // members must stay declared in this order.
    ObjectCommands commands{project, prompts};
    QWidget window;
    LibraryPanel library{project, commands, &window};
    ObjectTreePanel treePanel{project, commands, library, &window};
};

TEST_F(ObjectTreePanelTest, ButtonsFollowTheSelectionAndBuildAProject) {
    for (const char* name : {"ObjectNewSubgroupLbl", "ObjectMoveUpLbl", "ObjectDeleteLbl",
                             "ObjectDuplicateLbl", "ObjectCollapseLbl", "LibraryUseLbl", "LibraryTidyLbl"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    EXPECT_TRUE(button("ObjectNewGroupLbl")->isEnabled());
    EXPECT_EQ(button("ObjectNewGroupLbl")->toolTip(), "New Group (F5)");
    EXPECT_EQ(button("ObjectNewGroupLbl")->hintLong(), "Creates a new group.");

    click("ObjectNewGroupLbl");
    const NodeId group = selected();
    EXPECT_EQ(project.tree().text(group), "New Group");
    EXPECT_TRUE(button("ObjectNewSubgroupLbl")->isEnabled());
    // A disabled button's shortcut does nothing.
    treePanel.ObjectDuplicateLblClick();
    EXPECT_EQ(project.deviceCount(), 0);

    click("ObjectNewSubgroupLbl");
    const NodeId subgroup = selected();
    EXPECT_EQ(project.tree().parent(subgroup), group);
    // A subgroup is selected, but Use stays disabled until a library entry is chosen.
    EXPECT_FALSE(button("LibraryUseLbl")->isEnabled());

    ASSERT_TRUE(library.addToLibrary("Lamp"));
    EXPECT_EQ(library.selectedRow(), 0);
    EXPECT_TRUE(button("LibraryUseLbl")->isEnabled());
    EXPECT_TRUE(button("LibraryTidyLbl")->isEnabled());

    click("LibraryUseLbl");
    const int first = project.indexOfDeviceNode(selected());
    ASSERT_EQ(first, 0);
    const QModelIndex at = treePanel.tree()->currentIndex();
    EXPECT_EQ(at.data().toString(), "New Device");
    EXPECT_EQ(at.data(Qt::DecorationRole).value<QImage>().pixelColor(12, 12), QColor(Qt::blue));
    // One child row: the Light sub item from Lamp.ini.
    EXPECT_EQ(treePanel.model()->rowCount(at), 1);
    EXPECT_TRUE(button("ObjectDuplicateLbl")->isEnabled());

    click("ObjectDuplicateLbl");
    EXPECT_EQ(project.indexOfDeviceNode(selected()), 1);
    EXPECT_EQ(treePanel.tree()->currentIndex().data().toString(), "Copy of New Device");
    EXPECT_TRUE(button("ObjectMoveUpLbl")->isEnabled());
    // The copy is the subgroup's last child, so it can move up but not down.
    EXPECT_FALSE(button("ObjectMoveDownLbl")->isEnabled());

    click("ObjectMoveUpLbl");
    EXPECT_EQ(treePanel.tree()->currentIndex().row(), 0);
    // Moving changes the tree row but not the device's index in the project, which stays 1.
    EXPECT_EQ(project.indexOfDeviceNode(selected()), 1);
    EXPECT_FALSE(button("ObjectMoveUpLbl")->isEnabled());

    // With the prompt refusing, Delete keeps both devices; both clicks ask, so two questions are
    // counted.
    prompts.answer = false;
    click("ObjectDeleteLbl");
    EXPECT_EQ(project.deviceCount(), 2);
    prompts.answer = true;
    click("ObjectDeleteLbl");
    EXPECT_EQ(project.deviceCount(), 1);
    EXPECT_EQ(prompts.questions, 2);
    EXPECT_EQ(treePanel.model()->rowCount(treePanel.model()->indexOf(subgroup)), 1);
}

TEST_F(ObjectTreePanelTest, ShortcutsAndKeysReachTheirCommands) {
    window.findChild<QAction*>("NewGroupAct")->trigger();
    window.findChild<QAction*>("NewSubgroupAct")->trigger();
    ASSERT_TRUE(library.addToLibrary("Lamp"));
    window.findChild<QAction*>("UseAct")->trigger();
    EXPECT_EQ(project.deviceCount(), 1);

    window.findChild<QAction*>("CollapseAct")->trigger();
    // The first top-level node is the group created by NewGroupAct.
    EXPECT_FALSE(
        treePanel.tree()->isExpanded(treePanel.model()->indexOf(project.tree().children(NoNode).front())));
    window.findChild<QAction*>("ExpandAct")->trigger();
    EXPECT_TRUE(
        treePanel.tree()->isExpanded(treePanel.model()->indexOf(project.tree().children(NoNode).front())));

    // Del in the library tidies it, but the type is in use.
    QTest::keyRelease(library.list(), Qt::Key_Delete);
    // Tidying keeps a type that a device still uses, so the count stays at one.
    EXPECT_EQ(project.library().count(), 1);
    // Del in the tree deletes the selected device; then Tidy empties the library.
    QTest::keyRelease(treePanel.tree(), Qt::Key_Delete);
    EXPECT_EQ(project.deviceCount(), 0);
    QTest::keyRelease(library.list(), Qt::Key_Delete);
    EXPECT_EQ(project.library().count(), 0);
    // With the library empty, Tidy has nothing left to do and its button is disabled.
    EXPECT_FALSE(button("LibraryTidyLbl")->isEnabled());
}

// Collapse All leaves no hidden node selected: the selection moves to the
// group the user still sees and the panels are refreshed for it, so Delete
// names a visible object. A held selection keeps its node in view instead.
TEST_F(ObjectTreePanelTest, CollapseAllHandsTheSelectionToTheVisibleGroup) {
    click("ObjectNewGroupLbl");
    const NodeId group = selected();
    click("ObjectNewSubgroupLbl");
    ASSERT_TRUE(library.addToLibrary("Lamp"));
    click("LibraryUseLbl");
    const NodeId device = selected();
    const NodeId light = project.tree().child(device, 0);
    ASSERT_TRUE(treePanel.selectNode(light));
    NodeId shown = NoNode;
    // Records the node each selectionChanged carries, so the test sees which node the panels were
    // refreshed for.
    QObject::connect(&treePanel, &ObjectTreePanel::selectionChanged, [&](NodeId node) { shown = node; });
    QTreeView* view = treePanel.tree();

    click("ObjectCollapseLbl");
    EXPECT_EQ(selected(), group);
    EXPECT_EQ(shown, group);
    // A non-empty visual rect means the current row is on screen and not inside a collapsed
    // branch.
    EXPECT_FALSE(view->visualRect(view->currentIndex()).isEmpty());
    EXPECT_TRUE(button("ObjectDeleteLbl")->isEnabled());

    click("ObjectExpandLbl");
    ASSERT_TRUE(treePanel.selectNode(light));
    // This guard refuses every change, so Collapse All may no longer move the selection to the
    // group.
    treePanel.setSelectionGuard([] { return false; });
    click("ObjectCollapseLbl");
    EXPECT_EQ(selected(), light);
    EXPECT_FALSE(view->visualRect(treePanel.model()->indexOf(light)).isEmpty());
    // The held node is still shown, so its ancestors stay open, but its own branch is collapsed.
    EXPECT_FALSE(view->isExpanded(treePanel.model()->indexOf(light)));
}

TEST_F(ObjectTreePanelTest, AHeldSelectionStaysWhereItIs) {
    click("ObjectNewGroupLbl");
    const NodeId first = selected();
    bool allow = false;
    // The guard reads allow by reference, so flipping allow later changes the answer without
    // installing a new guard.
    treePanel.setSelectionGuard([&] { return allow; });
    int created = 0;
    QObject::connect(&treePanel, &ObjectTreePanel::objectCreated, [&] { ++created; });

    click("ObjectNewGroupLbl");
    EXPECT_EQ(project.tree().children(NoNode).size(), 2u);
    EXPECT_EQ(selected(), first);
    // The group is still created, but while the selection is held no objectCreated is emitted.
    EXPECT_EQ(created, 0);

    QTreeView* view = treePanel.tree();
    const QModelIndex second = treePanel.model()->indexOf(project.tree().children(NoNode).back());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
    EXPECT_EQ(selected(), first);

    allow = true;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
    EXPECT_EQ(selected(), project.tree().children(NoNode).back());

    NodeId rightClicked = NoNode;
    QObject::connect(&treePanel, &ObjectTreePanel::nodeRightClicked,
                     [&](NodeId node) { rightClicked = node; });
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(second).center());
    // A right click reports the node under the cursor through nodeRightClicked.
    EXPECT_EQ(rightClicked, project.tree().children(NoNode).back());
}

// At the main window's first splitter place the deepest items (the return
// list of a command, "High byte") have their whole text in the tree's
// column, and choosing one brings its text into view.
TEST(MainFrm, TheTreeShowsTheTextOfEveryItemAtTheDefaultWidth) {
    Workspace workspace;
    workspace.setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
    // A non-negative result means the sample device was added under a new subgroup.
    ASSERT_GE(addDeviceInNewSubgroup(workspace.project(), QStringLiteral("Sensor4")), 0);
    TMainFrm frm(workspace);
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frm));
    // The width checks below are made at this first splitter position, in pixels.
    ASSERT_EQ(frm.splitterLeft(), 283);
    auto* view = frm.findChild<QTreeView*>(QStringLiteral("ObjectsTre"));
    QTest::mouseClick(frm.findChild<GlyphLabel*>(QStringLiteral("ObjectExpandLbl")), Qt::LeftButton);
    QCoreApplication::processEvents();

    int rows = 0;
    bool highByte = false;
    // After Expand All, walks every visible row top to bottom with indexBelow, requiring each
    // row's rect to be at least as wide as its text needs.
    for (QModelIndex i = view->model()->index(0, 0); i.isValid(); i = view->indexBelow(i)) {
        ++rows;
        const QString text = i.data().toString();
        highByte = highByte || text == "High byte";
        EXPECT_GE(view->visualRect(i).width(), view->sizeHintForIndex(i).width()) << text.toStdString();
    }
    EXPECT_GT(rows, 10);
    EXPECT_TRUE(highByte);

    auto* search = frm.findChild<QLineEdit*>(QStringLiteral("SearchEdt"));
    QTest::keyClicks(search, "High byte");
    QTest::keyClick(search, Qt::Key_Return);
    QCoreApplication::processEvents();
    const QModelIndex chosen = view->currentIndex();
    ASSERT_EQ(chosen.data().toString(), "High byte");
    const QRect item = view->visualRect(chosen);
    EXPECT_GE(item.left(), 0);
    // Both ends of the chosen row's text must lie inside the viewport, so the found item is fully
    // in view.
    EXPECT_LE(item.left() + view->sizeHintForIndex(chosen).width(), view->viewport()->width());
}

TEST(MainFrm, PlacesTheLibraryAndTheTree) {
    Workspace workspace;
    TMainFrm frm(workspace);
    // Checks that the panels and the duplicate action exist under the object names the other tests
    // look up.
    EXPECT_NE(frm.findChild<QTreeView*>("ObjectsTre"), nullptr);
    EXPECT_NE(frm.findChild<QListView*>("LibraryLst"), nullptr);
    EXPECT_NE(frm.findChild<QAction*>("DuplicateAct"), nullptr);
}

} // namespace
