/*
 * Checks that a default TreeImages, holding the built-in images plus two more, converts image
 * indexes to user icon codes and back. Anything outside the two user images maps to 0xFFFF one way
 * and to -1 the other.
 */
#include "editor/tree/TreeImages.h"

#include <gtest/gtest.h>

namespace {

TEST(TreeImages, UserIconCodesConvertBothWays) {
    const TreeImages images;
    EXPECT_EQ(images.count(), TreeImage::BuiltInCount + 2);
    // Images 16 and 17 map to codes 0 and 180. Indexes 15 and 18 fall outside and give 0xFFFF.
    const std::vector<std::pair<int, int>> toCode = {
        {0, 0xFFFF}, {15, 0xFFFF}, {16, 0}, {17, 180}, {18, 0xFFFF}};
    for (const auto& [image, code] : toCode)
        EXPECT_EQ(images.ImageIndexToIconCode(image), code) << image;
    const std::vector<std::pair<int, int>> toImage = {{0, 16}, {180, 17}, {7, -1}, {0xFFFF, -1}};
    for (const auto& [code, image] : toImage)
        EXPECT_EQ(images.IconCodeToImageIndex(code), image) << code;
}

} // namespace
