#include "app/shell/MainFrm.h"
#include "editor/TreeTestSupport.h"
#include "widgets/GlyphLabel.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Where the style puts a part of the scroll bar (an arrow, the handle), as
// the bar paints itself.
QPoint partOf(const QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

void drag(QScrollBar* bar, QPoint from, int dx) {
    const QPoint to = from + QPoint(dx, 0);
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(bar, from + QPoint(dx / 2, 0));
    QTest::mouseMove(bar, to);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
}

// The main window at its first size with a room sensor unfolded: its
// command's return list ("Result", "High byte", "Low byte") lies deeper than
// the tree is wide.
class TreeScrolling : public ::testing::Test {
protected:
    void SetUp() override {
        workspace.setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
        ASSERT_GE(addDeviceInNewSubgroup(workspace.project(), QStringLiteral("Sensor4")), 0);
        frm = std::make_unique<TMainFrm>(workspace);
        frm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
        view = frm->findChild<QTreeView*>(QStringLiteral("ObjectsTre"));
        QTest::mouseClick(frm->findChild<GlyphLabel*>(QStringLiteral("ObjectExpandLbl")), Qt::LeftButton);
        QCoreApplication::processEvents();
        bar = view->horizontalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        ASSERT_EQ(bar->value(), 0);
    }

    QModelIndex row(const QString& text) const {
        for (QModelIndex i = view->model()->index(0, 0); i.isValid(); i = view->indexBelow(i)) {
            if (i.data().toString() == text)
                return i;
        }
        return {};
    }
    // The item's icon and text, where the view shows them.
    QRect shown(const QModelIndex& index) const {
        const QRect cell = view->visualRect(index);
        return {cell.topLeft(), QSize(view->sizeHintForIndex(index).width(), cell.height())};
    }
    bool wholeInView(const QModelIndex& index) const {
        return view->viewport()->rect().contains(shown(index));
    }
    // Clicks the down arrow of the tree's vertical scroll bar until the row
    // is in view from top to bottom.
    void scrollDownTo(const QModelIndex& index) {
        QScrollBar* down = view->verticalScrollBar();
        for (int i = 0; i < 100 && view->visualRect(index).bottom() >= view->viewport()->height(); ++i)
            QTest::mouseClick(down, Qt::LeftButton, {}, partOf(down, QStyle::SC_ScrollBarAddLine));
    }
    // A click on the item's icon and text, and the time the view takes to
    // tell a click from a double click, after which it scrolls to the item.
    void clickItem(const QModelIndex& index, Qt::MouseButton button = Qt::LeftButton) {
        const QRect item = shown(index);
        QTest::mouseClick(view->viewport(), button, {}, QPoint(item.left() + 20, item.center().y()));
        QTest::qWait(QApplication::doubleClickInterval() + 300);
    }

    Workspace workspace;
    std::unique_ptr<TMainFrm> frm;
    QTreeView* view = nullptr;
    QScrollBar* bar = nullptr;
};

TEST_F(TreeScrolling, TheArrowsAndTheHandleMoveTheContentTheirWay) {
    const QModelIndex group = row(QStringLiteral("New Group"));
    const int left = view->visualRect(group).left();

    QTest::mouseClick(bar, Qt::LeftButton, {}, partOf(bar, QStyle::SC_ScrollBarAddLine));
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(view->visualRect(group).left(), left - bar->value());
    QTest::mouseClick(bar, Qt::LeftButton, {}, partOf(bar, QStyle::SC_ScrollBarSubLine));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(view->visualRect(group).left(), left);

    // The handle goes where it is dragged and the content the other way, as
    // a window's content does under its handle.
    const QPoint grip = partOf(bar, QStyle::SC_ScrollBarSlider);
    drag(bar, grip, 30);
    const int right = bar->value();
    EXPECT_GT(right, 0);
    EXPECT_GT(partOf(bar, QStyle::SC_ScrollBarSlider).x(), grip.x());
    EXPECT_EQ(view->visualRect(group).left(), left - right);
    drag(bar, partOf(bar, QStyle::SC_ScrollBarSlider), -10);
    EXPECT_LT(bar->value(), right);
    EXPECT_GT(view->visualRect(group).left(), left - right);
    EXPECT_EQ(view->visualRect(group).left(), left - bar->value());
}

TEST_F(TreeScrolling, AClickAndAnAddedEventCommandKeepTheSidewaysPosition) {
    const QModelIndex event = row(QStringLiteral("Too warm"));
    const QModelIndex command = row(QStringLiteral("Read temperature"));
    // The handle dragged a little at a time until the event and the command
    // both fit the view's width.
    const auto sidewaysInView = [this](const QModelIndex& index) {
        const QRect item = shown(index);
        return item.left() >= 0 && item.right() < view->viewport()->width();
    };
    for (int i = 0; i < 50 && !(sidewaysInView(event) && sidewaysInView(command)); ++i)
        drag(bar, partOf(bar, QStyle::SC_ScrollBarSlider), 2);
    const int sideways = bar->value();
    ASSERT_GT(sideways, 0);

    scrollDownTo(event);
    ASSERT_TRUE(wholeInView(event));
    clickItem(event);
    ASSERT_EQ(view->currentIndex(), event);
    EXPECT_EQ(bar->value(), sideways);

    scrollDownTo(command);
    ASSERT_TRUE(wholeInView(command));
    auto* commands = frm->findChild<QListWidget*>(QStringLiteral("EventCmdLst"));
    ASSERT_EQ(commands->count(), 0);
    clickItem(command, Qt::RightButton);
    EXPECT_EQ(commands->count(), 1);
    EXPECT_EQ(view->currentIndex(), event);
    EXPECT_EQ(bar->value(), sideways);
}

TEST_F(TreeScrolling, ADeepItemChosenByKeyComesIntoView) {
    const QModelIndex deep = row(QStringLiteral("High byte"));
    ASSERT_TRUE(deep.isValid());
    scrollDownTo(deep);
    // Its row is there, its icon and text past the view's right edge.
    ASSERT_FALSE(wholeInView(deep));

    // The command's icon shows, the end of its text does not: a click on it
    // scrolls as far as its text needs.
    const QModelIndex command = row(QStringLiteral("Read temperature"));
    ASSERT_LT(shown(command).left() + 20, view->viewport()->width());
    ASSERT_FALSE(wholeInView(command));
    clickItem(command);
    ASSERT_EQ(view->currentIndex(), command);
    EXPECT_TRUE(wholeInView(command));
    for (int i = 0; i < 5 && view->currentIndex() != deep; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(view->currentIndex(), deep);
    EXPECT_TRUE(wholeInView(deep)) << bar->value();
}

} // namespace
