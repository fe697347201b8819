/*
 * Checks the watch panel of the main window, using a device definition that the fixture writes to
 * disk. SetUp writes the INI lines into a temporary directory and points the project's device
 * store at it. It then adds the device to the library and places it under a new group and
 * subgroup. Each test selects a watch node with a real mouse click, sometimes after addEntries has
 * pushed lines into the device's WatchesL. Helpers look up the panel's widgets by object name, so
 * tests can follow the headers, the direction glyph, the parameter combos and the refresh timer.
 */
#include "app/shell/MainFrm.h"
#include "editor/project/Project.h"
#include "editor/tree/ObjectCommands.h"
#include "editor/tree/ObjectTreeModel.h"
#include "editor/tree/ui/ObjectTreePanel.h"
#include "editor/watches/WatchDirection.h"
#include "editor/watches/ui/WatchPanel.h"
#include "widgets/GlyphLabel.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The "Level" watch's Prms entry is what later shows as the extra "Level" and "Target" columns;
// "Plain" has none and shows only the three fixed columns.
const QStringList Sensor = {
    "[General]",
    "EEPROMSize=40",
    "SubItems=Relay 1[O]",
    "[Watches]",
    "Count=2",
    "Wtch0Name=Level",
    "Wtch0LAdr=20",
    "Wtch0Desc=Watches the level.",
    "Wtch0Prms=[Level]<Target>",
    "Wtch1Name=Plain",
    "Wtch1LAdr=21",
    "Wtch1Desc=No parameters.",
    "[Commands]",
    "Count=1",
    "Cmd0Name=Toggle",
    "Cmd0Valu=33",
};

class WatchPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile file(dir.filePath("Sensor.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Sensor.join('\n').toUtf8());
        file.close();
        // dir.path() has no trailing separator, so one is appended before the store gets the
        // directory.
        project.store().setDevicesDir(dir.path() + '/');
        frm.resize(1000, 700);
        frm.show();
        ObjectCommands& commands = frm.objectCommands();
        ASSERT_TRUE(commands.addToLibrary("Sensor"));
        // use() takes the library index of "Sensor" and a fresh subgroup under a fresh group, and
        // returns the device's index, which is negative on failure.
        device = commands.use(project.library().indexOf("Sensor"), commands.newSubgroup(commands.newGroup()));
        ASSERT_GE(device, 0);
        project.tree().setText(project.device(device).TreeNode, "Lamp");
    }

    // Walks the tree in pre-order and returns the first node with this text at level 4, or NoNode,
    // so a node of the same name at another depth is never matched.
    NodeId watchNode(const QString& name) const {
        const ObjectTree& tree = project.tree();
        for (const NodeId node : tree.preOrder()) {
            if (tree.text(node) == name && tree.level(node) == 4)
                return node;
        }
        return NoNode;
    }

    // A click on the node in the tree, as the user selects it.
    void clickNode(NodeId node) {
        QTreeView* view = frm.objectTreePanel()->tree();
        // Expanding everything gives the watch node a row and so a visual rect; scrollTo then
        // brings that rect's centre inside the viewport before the click lands there.
        view->expandAll();
        const QModelIndex index = frm.objectTreePanel()->model()->indexOf(node);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        ASSERT_EQ(frm.objectTreePanel()->selectedNode(), node);
    }

    void clickRow(int row) {
        QTreeView* list = watchList();
        // The panel has just been shown: its layout comes first.
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->viewport()->height() > 40; }));
        // Row indices follow model order; with addEntries, index 0 holds the most recently
        // inserted line.
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    // Gives each column as "header/width", e.g. "Level/75", so one comparison checks names, order
    // and widths together.
    QStringList headers() const {
        QStringList out;
        const QAbstractItemModel* m = watchList()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->headerData(c, Qt::Horizontal).toString() + "/" +
                       QString::number(watchList()->columnWidth(c));
        return out;
    }

    QTreeView* watchList() const { return frm.findChild<QTreeView*>("WatchLst"); }
    GlyphLabel* glyph() const { return frm.findChild<GlyphLabel*>("WatchCRLbl"); }
    QComboBox* combo(int column) const {
        return frm.findChild<QComboBox*>(QString("WatchPrameter%1Cmb").arg(column));
    }
    QTimer* timer() const { return frm.findChild<QTimer*>("WatchRefComboTim"); }
    WatchPanel* panel() const { return frm.watchPanel(); }

    // Entry lines for the shown watch, as no operation of the program makes:
    // responses of the sensor (at 1.1.1) to other addresses.
    void addEntries(int count) {
        QStringList& lines = project.device(device).WatchesL;
        for (int i = 0; i < count; ++i)
            lines.insert(1, "x0101" + QString::number(i % 200 + 1, 16).rightJustified(2, '0').toUpper() +
                                "010101" + "A1");
    }

    // Members are built in this order: project binds to workspace's project, and frm is made from
    // workspace. Destruction runs the other way, so the window goes before the workspace and the
    // temporary directory goes last.
    QTemporaryDir dir;
    Workspace workspace;
    Project& project = workspace.project();
    TMainFrm frm{workspace};
    int device = -1;
};

TEST_F(WatchPanelTest, SelectingAWatchShowsItsColumnsAndDescription) {
    clickNode(watchNode("Level"));
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_EQ(frm.descriptionMemo()->toPlainText(), "Watches the level.");
    EXPECT_EQ(headers(), QStringList({"Watch For/100", "From/200", "To/200", "Level/75", "Target/75"}));
    EXPECT_TRUE(watchList()->header()->isVisible());
    EXPECT_GT(panel()->WatchListHeaderHeight(), 10);
    // Column 1 starts at 100, which is exactly column 0's width of 100.
    EXPECT_EQ(watchList()->header()->sectionViewportPosition(1), 100);
    EXPECT_EQ(watchList()->model()->headerData(4, Qt::Horizontal, WatchListModel::TagRole), 1);
    EXPECT_EQ(watchList()->model()->rowCount(), 0);
    EXPECT_EQ(panel()->model().WatchItemSt(), 0);
    // The combos for parameter columns 3 and 4 already exist, but they stay hidden and empty while
    // the list has no rows.
    for (const int c : {3, 4}) {
        ASSERT_NE(combo(c), nullptr) << c;
        EXPECT_TRUE(combo(c)->isHidden());
        EXPECT_EQ(combo(c)->count(), 0);
    }
    // With no rows there is nothing to move or delete, so all three labels are disabled.
    for (const char* name : {"WatchUpLbl", "WatchDownLbl", "WatchDeleteLbl"})
        EXPECT_FALSE(frm.findChild<GlyphLabel*>(name)->isEnabled()) << name;
    EXPECT_TRUE(glyph()->isHidden());
    EXPECT_FALSE(timer()->isActive());

    clickNode(watchNode("Plain"));
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(headers(), QStringList({"Watch For/100", "From/200", "To/200"}));
    EXPECT_EQ(frm.descriptionMemo()->toPlainText(), "No parameters.");
    // Combos made for the earlier watch stay, hidden.
    ASSERT_NE(combo(3), nullptr);
    EXPECT_TRUE(combo(3)->isHidden() && combo(4)->isHidden());
}

TEST_F(WatchPanelTest, AWatchItsDefinitionDoesNotNameShowsNoPanel) {
    const NodeId level = watchNode("Level");
    // After the rename, the node's text no longer matches any watch name in the definition, so
    // selecting it brings up no panel.
    project.tree().setText(level, "Renamed");
    clickNode(level);
    EXPECT_FALSE(panel()->isVisible());
}

TEST_F(WatchPanelTest, RowEditorsSitOverTheSelectedRowOnly) {
    addEntries(1);
    clickNode(watchNode("Level"));
    ASSERT_EQ(watchList()->model()->rowCount(), 1);
    EXPECT_EQ(watchList()->model()->index(0, 0).data().toString(),
              "Relay 1::Toggle"); // a response names its command
    clickRow(0);
    EXPECT_EQ(panel()->listTag(), 0);
    EXPECT_TRUE(timer()->isActive());
    ASSERT_TRUE(glyph()->isVisible());
    // visualRect is in viewport coordinates; shifting it by the viewport's position inside the
    // list puts it in the coordinates the glyph's geometry is compared in.
    const QRect from = watchList()
                           ->visualRect(watchList()->model()->index(0, 1))
                           .translated(watchList()->viewport()->geometry().topLeft());
    EXPECT_EQ(glyph()->geometry().right(), from.left() - 3);
    // This expects the glyph to be centred vertically on the cell, rounded down. For example, top
    // 20, height 24 and a 16-pixel glyph give (40 + 24 − 16) / 2 = 24.
    EXPECT_EQ(glyph()->geometry().top(), (from.top() + from.top() + from.height() - glyph()->height()) / 2);
    for (const int c : {3, 4}) {
        const QRect cell = watchList()
                               ->visualRect(watchList()->model()->index(0, c))
                               .translated(watchList()->viewport()->geometry().topLeft());
        EXPECT_TRUE(combo(c)->isVisible()) << c;
        EXPECT_EQ(combo(c)->geometry(), cell) << c;
    }

    // Choosing another watch takes the editors away with the rows.
    clickNode(watchNode("Plain"));
    EXPECT_EQ(panel()->listTag(), -1);
    EXPECT_TRUE(glyph()->isHidden());
    EXPECT_TRUE(combo(3)->isHidden());
}

TEST_F(WatchPanelTest, EditorsOfARowScrolledUnderTheHeaderHide) {
    // A hundred rows make the list taller than its viewport, so the vertical bar has a range.
    addEntries(100);
    clickNode(watchNode("Level"));
    clickRow(0);
    ASSERT_TRUE(glyph()->isVisible());
    // At the bar's maximum, row 0 is scrolled up out of the viewport, under the header.
    watchList()->verticalScrollBar()->setValue(watchList()->verticalScrollBar()->maximum());
    EXPECT_FALSE(glyph()->isVisible());
    EXPECT_FALSE(combo(3)->isVisible());
    watchList()->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(glyph()->isVisible());
    // Sideways the glyph follows its cell.
    watchList()->horizontalScrollBar()->setValue(40);
    const QRect from = watchList()
                           ->visualRect(watchList()->model()->index(0, 1))
                           .translated(watchList()->viewport()->geometry().topLeft());
    EXPECT_EQ(glyph()->geometry().right(), from.left() - 3);
}

TEST_F(WatchPanelTest, ScrollingTheEmptyListPlacesNothing) {
    // The columns total 650 pixels (100 + 200 + 200 + 75 + 75), and this narrower window makes
    // them overflow so that the horizontal bar gets a range.
    frm.resize(720, 700);
    clickNode(watchNode("Level"));
    QScrollBar* sideways = watchList()->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(sideways->maximum());
    EXPECT_EQ(panel()->listTag(), -1);
    EXPECT_TRUE(glyph()->isHidden());
    EXPECT_TRUE(combo(3)->isHidden() && combo(4)->isHidden());
    EXPECT_FALSE(timer()->isActive());
}

// The first tooltip has "Response" capitalised; after two toggles the same text reads "response".
TEST_F(WatchPanelTest, TheDirectionGlyphTogglesAndItsHintComesBackInLowerCase) {
    addEntries(1);
    clickNode(watchNode("Level"));
    clickRow(0);
    ASSERT_TRUE(glyph()->isVisible());
    EXPECT_EQ(glyph()->text(), QString(QChar(WatchDirection::CommandGlyph)));
    EXPECT_EQ(glyph()->toolTip(), "Convert to Response");
    QTest::mouseClick(glyph(), Qt::LeftButton);
    EXPECT_EQ(glyph()->text(), QString(QChar(WatchDirection::ResponseGlyph)));
    EXPECT_EQ(glyph()->toolTip(), "Convert to command");
    EXPECT_EQ(glyph()->hintLong(), "This watch waits for command response click to change it.");
    QTest::mouseClick(glyph(), Qt::LeftButton);
    EXPECT_EQ(glyph()->text(), QString(QChar(WatchDirection::CommandGlyph)));
    EXPECT_EQ(glyph()->toolTip(), "Convert to response");
    EXPECT_EQ(glyph()->hintLong(), "This watch waits for main command click to change it.");
}

TEST_F(WatchPanelTest, TheTimerStopsOnceNoRowIsSelected) {
    addEntries(1);
    clickNode(watchNode("Level"));
    clickRow(0);
    ASSERT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 1000);
    // A Ctrl+click on the selected row deselects it, which leaves no row selected.
    QTest::mouseClick(watchList()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      watchList()->visualRect(watchList()->model()->index(0, 0)).center());
    EXPECT_TRUE(glyph()->isHidden());
    // The timer is only required to stop within three seconds of the deselection, not at once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !timer()->isActive(); }, 3000));
}

} // namespace
