/*
 * Checks that comboInRow gives three combos in a 385-wide row a width of 79 each, at lefts 128,
 * 211 and 294.
 */
#include "editor/properties/PanelLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(PanelLayout, ComboRowSharesTheSpace) {
    const int expectedLeft[] = {128, 211, 294};
    for (int j = 0; j < 3; ++j) {
        const PanelLayout::Span s = PanelLayout::comboInRow(385, 3, j);
        EXPECT_EQ(s.width, 79);
        EXPECT_EQ(s.left, expectedLeft[j]);
    }
}

} // namespace
