#include "app/shell/MainLayout.h"
#include "app/shell/QuorselCode.h"
#include "editor/tree/TreeSearch.h"

#include <gtest/gtest.h>

namespace {

TEST(MainLayout, SplitterStaysWithinItsLimits) {
    EXPECT_EQ(MainLayout::clampSplitterLeft(100, 684), 283);
    EXPECT_EQ(MainLayout::clampSplitterLeft(500, 684), 366);
    EXPECT_EQ(MainLayout::clampSplitterLeft(300, 684), 300);
    // In a narrow window the right part wins over the left minimum.
    EXPECT_EQ(MainLayout::clampSplitterLeft(283, 500), 182);
}

TEST(MainLayout, WindowAndLibraryFitTheRoomThereIs) {
    EXPECT_EQ(MainLayout::minimumWindowSize(QSize(1920, 1040)), QSize(700, 600));
    EXPECT_EQ(MainLayout::minimumWindowSize(QSize(683, 360)), QSize(683, 360));
    EXPECT_EQ(MainLayout::minimumWindowSize(QSize(0, 0)), QSize(1, 1));
    const std::pair<int, int> library[] = {{600, 200}, {456, 200}, {400, 144}, {304, 48}, {200, 48}};
    for (const auto& [height, expected] : library)
        EXPECT_EQ(MainLayout::libraryHeight(height), expected) << height;
}

TEST(MainLayout, ComboRowSharesTheSpace) {
    const int expectedLeft[] = {128, 211, 294};
    for (int j = 0; j < 3; ++j) {
        const MainLayout::Span s = MainLayout::comboInRow(385, 3, j);
        EXPECT_EQ(s.width, 79);
        EXPECT_EQ(s.left, expectedLeft[j]);
    }
}

TEST(TreeSearch, WalksMatchesAndWraps) {
    const QStringList texts{"House", "Kitchen", "Lamp", "kitchen light", "KITCHEN fan", "\u00C9tage"};
    TreeSearch search;
    EXPECT_EQ(search.next("kitchen", texts), 1);
    EXPECT_EQ(search.next("kitchen", texts), 3);
    EXPECT_EQ(search.next("kitchen", texts), 4);
    EXPECT_EQ(search.next("kitchen", texts), 1); // wraps to the first
    EXPECT_EQ(search.visited(), 1);
    search.reset(); // a further letter typed
    EXPECT_EQ(search.next("kitchen l", texts), 3);
    EXPECT_EQ(search.next("nothing", texts), -1);
    EXPECT_EQ(search.next("", texts), -1);
    // Only A-Z are folded.
    EXPECT_EQ(search.next("\u00E9tage", texts), -1);
}

TEST(QuorselCode, EightLettersOfLNH) {
    std::mt19937 generator(7);
    for (int i = 0; i < 50; ++i) {
        const QString code = makeQuorselCode(generator);
        ASSERT_EQ(code.size(), 8);
        for (const QChar c : code)
            EXPECT_TRUE(c == u'L' || c == u'N' || c == u'H');
    }
}

} // namespace
