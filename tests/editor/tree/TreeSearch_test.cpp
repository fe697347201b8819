/*
 * Checks TreeSearch.next, which returns the index of the next text containing the search string,
 * ignoring the case of A-Z only, and wraps around after the last match. reset starts the walk
 * over.
 */
#include "editor/tree/TreeSearch.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(TreeSearch, WalksMatchesAndWraps) {
    const QStringList texts{"House", "Kitchen", "Lamp", "kitchen light", "KITCHEN fan", "\u00C9tage"};
    TreeSearch search;
    EXPECT_EQ(search.next("kitchen", texts), 1);
    EXPECT_EQ(search.next("kitchen", texts), 3);
    EXPECT_EQ(search.next("kitchen", texts), 4);
    // After index 4 the walk finds no later match and restarts at 1. visited() then reports 1.
    EXPECT_EQ(search.next("kitchen", texts), 1); // wraps to the first
    EXPECT_EQ(search.visited(), 1);
    search.reset(); // a further letter typed
    // After the reset, "kitchen l" matches only "kitchen light" at index 3.
    EXPECT_EQ(search.next("kitchen l", texts), 3);
    EXPECT_EQ(search.next("nothing", texts), -1);
    EXPECT_EQ(search.next("", texts), -1);
    // Only A-Z are folded.
    EXPECT_EQ(search.next("\u00E9tage", texts), -1);
}

} // namespace
