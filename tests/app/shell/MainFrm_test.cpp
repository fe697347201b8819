/*
 * Checks main-window behaviour that needs no project file: shortcuts that fire their glyph only
 * while it is enabled, which buttons start enabled, accessible names, status-line hints, how the
 * splitter is limited, the modified mark and fitting the window to a small screen. The fixture
 * installs fake prompts so that no real dialog opens.
 */
#include "app/shell/MainFrm.h"
#include "editor/project/Project.h"
#include "support/FakeFilePrompts.h"
#include "widgets/GlyphLabel.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct MainFrmTest : ::testing::Test {
    MainFrmTest() { frm.projectFile().setPrompts(prompts); }
    Workspace workspace;
    Project& project = workspace.project();
    TMainFrm frm{workspace};
    FakeFilePrompts prompts;
};

TEST_F(MainFrmTest, ShortcutsRunTheirButtonsOnlyWhenEnabled) {
    struct Case {
        const char* action;
        const char* glyph;
        QKeySequence key;
    };
    for (const Case& c : {Case{"NewAct", "NewLbl", QKeySequence(Qt::CTRL | Qt::Key_N)},
                          Case{"SaveAct", "SaveLbl", QKeySequence(Qt::CTRL | Qt::Key_S)},
                          Case{"TransferAct", "TransferLbl", QKeySequence(Qt::Key_F4)},
                          Case{"CloneAct", "CloneLbl", QKeySequence(Qt::CTRL | Qt::Key_L)}}) {
        QAction* act = frm.action(c.action);
        GlyphLabel* glyph = frm.glyph(c.glyph);
        ASSERT_TRUE(act && glyph) << c.action;
        EXPECT_EQ(act->shortcut(), c.key) << c.action;
        QSignalSpy clicked(glyph, &GlyphLabel::clicked);
        // A disabled glyph swallows its action, so the spy must not count the trigger.
        glyph->setEnabled(false);
        act->trigger();
        EXPECT_EQ(clicked.count(), 0) << c.action;
        glyph->setEnabled(true);
        // Clone and Transfer are still checked with the glyph disabled; only the enabled trigger
        // is skipped.
        if (std::string_view(c.glyph) == "CloneLbl" || std::string_view(c.glyph) == "TransferLbl")
            continue; // would open a modal dialog
        act->trigger();
        EXPECT_EQ(clicked.count(), 1) << c.action;
    }
}

TEST_F(MainFrmTest, ButtonsDisabledAtStartAndNamedForScreenReaders) {
    for (const char* name :
         {"LibraryTidyLbl", "LibraryUseLbl", "ObjectNewSubgroupLbl", "ObjectDeleteLbl", "ObjectExpandLbl"})
        EXPECT_FALSE(frm.findChild<GlyphLabel*>(name)->isEnabled()) << name;
    // Only the new-group button starts enabled among the tree and library buttons listed here.
    EXPECT_TRUE(frm.findChild<GlyphLabel*>("ObjectNewGroupLbl")->isEnabled());
    // The accessible name and tooltip both carry the shortcut, F4, in brackets.
    EXPECT_EQ(frm.glyph("TransferLbl")->accessibleName(), "Program Devices (F4)");
    EXPECT_EQ(frm.glyph("TransferLbl")->toolTip(), "Program Devices (F4)");
}

TEST_F(MainFrmTest, StatusLineShowsTheLongHintThenReady) {
    frm.show();
    EXPECT_EQ(frm.statusBar()->currentMessage(), "Ready");
    GlyphLabel* save = frm.glyph("SaveLbl");
    // The long hint goes to the status line while it is shown, and an empty hint brings back
    // Ready.
    emit save->hintChanged(save->hintLong());
    EXPECT_EQ(frm.statusBar()->currentMessage(), "Saves project.");
    emit save->hintChanged(QString());
    EXPECT_EQ(frm.statusBar()->currentMessage(), "Ready");
}

TEST_F(MainFrmTest, SplitterKeepsItsLimitsAndTheModifiedMarkFollowsTheProject) {
    frm.resize(700, 640);
    frm.show();
    // A 100-pixel request is raised to the 283-pixel left minimum.
    frm.placeSplitter(100);
    EXPECT_EQ(frm.splitterLeft(), 283);
    frm.placeSplitter(10000);
    // An oversized request is lowered so the right part keeps 318 pixels.
    EXPECT_EQ(frm.splitterLeft(), frm.centralWidget()->width() - 318);

    EXPECT_FALSE(frm.glyph("ModifiedLbl")->isVisible());
    // Marking the project itself, not the window, shows the mark, so the window follows the
    // project.
    project.MarkAsModified();
    EXPECT_TRUE(frm.glyph("ModifiedLbl")->isVisible());
}

// On a screen smaller than 700 x 600 (a large scale factor) the window fits:
// its minimum never exceeds the room, a larger window is brought within it,
// and the tree buttons, the search box and the status line stay inside.
TEST_F(MainFrmTest, MinimumSizeNeverExceedsTheScreen) {
    frm.show();
    // The minimum is 700 x 600 on a screen that has room for it.
    EXPECT_EQ(frm.minimumSize(), QSize(700, 600)) << "on the 800 x 600 test screen";
    const QSize room(683, 360);
    // Both the minimum and the current size shrink to fit the 683 x 360 room.
    frm.fitMinimumSize(room);
    EXPECT_EQ(frm.minimumSize(), room);
    EXPECT_EQ(frm.size(), room);
    // Pending layout events run first, so the child positions read below are current.
    QTest::qWait(0);
    const QRect inside = frm.rect();
    for (const char* name : {"ObjectExpandLbl", "ObjectNewGroupLbl", "SearchEdt", "StatusBr",
                             "ProperyDescMem", "LibraryUseLbl", "ObjectsTre"}) {
        auto* w = frm.findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        const QRect at(w->mapTo(&frm, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(at)) << name << " at " << at.y() << "+" << at.height();
    }
    const QRect search(frm.findChild<QWidget*>("SearchEdt")->mapTo(&frm, QPoint(0, 0)),
                       frm.findChild<QWidget*>("SearchEdt")->size());
    const QRect tree(frm.findChild<QWidget*>("ObjectsTre")->mapTo(&frm, QPoint(0, 0)),
                     frm.findChild<QWidget*>("ObjectsTre")->size());
    // On the shrunken window the search box still lies clear of the tree.
    EXPECT_FALSE(tree.intersects(search));
}

} // namespace
