/*
 * Checks the window's pure layout calculations and the three-letter code generator without
 * building a window.
 */
#include "app/shell/MainLayout.h"
#include "app/shell/QuorselCode.h"

#include <gtest/gtest.h>

namespace {

TEST(MainLayout, SplitterStaysWithinItsLimits) {
    // With a width of 684 the left part may range from 283 to 684 - 318 = 366; 100 is raised and
    // 500 lowered, while 300 is kept.
    EXPECT_EQ(MainLayout::clampSplitterLeft(100, 684), 283);
    EXPECT_EQ(MainLayout::clampSplitterLeft(500, 684), 366);
    EXPECT_EQ(MainLayout::clampSplitterLeft(300, 684), 300);
    // In a narrow window the right part wins over the left minimum.
    EXPECT_EQ(MainLayout::clampSplitterLeft(283, 500), 182);
}

TEST(MainLayout, WindowAndLibraryFitTheRoomThereIs) {
    // The minimum is 700 x 600 capped by the room available, and never falls below 1 x 1.
    EXPECT_EQ(MainLayout::minimumWindowSize(QSize(1920, 1040)), QSize(700, 600));
    EXPECT_EQ(MainLayout::minimumWindowSize(QSize(683, 360)), QSize(683, 360));
    EXPECT_EQ(MainLayout::minimumWindowSize(QSize(0, 0)), QSize(1, 1));
    // Each pair is an available height and the library height expected for it.
    const std::pair<int, int> library[] = {{600, 200}, {456, 200}, {400, 144}, {304, 48}, {200, 48}};
    for (const auto& [height, expected] : library)
        EXPECT_EQ(MainLayout::libraryHeight(height), expected) << height;
}

TEST(QuorselCode, EightLettersOfLNH) {
    // The fixed seed 7 makes the 50 codes the same on every run.
    std::mt19937 generator(7);
    for (int i = 0; i < 50; ++i) {
        const QString code = makeQuorselCode(generator);
        ASSERT_EQ(code.size(), 8);
        for (const QChar c : code)
            EXPECT_TRUE(c == u'L' || c == u'N' || c == u'H');
    }
}

} // namespace
