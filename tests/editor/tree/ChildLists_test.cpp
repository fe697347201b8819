#include "editor/tree/ChildLists.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

std::vector<NodeId> idsOf(const ChildLists& lists, ChildLists::List list) {
    const std::span<const NodeId> ids = lists.of(list);
    return {ids.begin(), ids.end()};
}

TEST(ChildLists, ListsGrowInTurnsAndKeepTheirOrder) {
    ChildLists lists;
    EXPECT_TRUE(lists.of(ChildLists::None).empty());
    const ChildLists::Moved none = [](NodeId, ChildLists::List) {
        FAIL() << "nothing to pack yet";
    };
    // Two lists that take turns, so that neither can grow where it stands.
    ChildLists::List a = ChildLists::None, b = ChildLists::None;
    for (NodeId id = 1; id <= 10; ++id) {
        a = lists.append(a, 100, id, none);
        b = lists.append(b, 200, 50 + id, none);
    }
    EXPECT_EQ(idsOf(lists, a), (std::vector<NodeId>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(idsOf(lists, b), (std::vector<NodeId>{51, 52, 53, 54, 55, 56, 57, 58, 59, 60}));
    lists.erase(a, 0);
    lists.erase(a, 8);
    lists.erase(a, 8); // past the end: nothing
    EXPECT_EQ(idsOf(lists, a), (std::vector<NodeId>{2, 3, 4, 5, 6, 7, 8, 9}));
    std::swap(lists.edit(b)[0], lists.edit(b)[9]);
    EXPECT_EQ(lists.of(b).front(), 60u);
    EXPECT_EQ(lists.of(b).back(), 51u);
}

// A list made with the room it needs is filled where it stands, though
// other lists are made after it; past its room it moves as any list does.
TEST(ChildLists, AMadeListFillsItsRoomWithoutMoving) {
    ChildLists lists;
    const ChildLists::Moved none = [](NodeId, ChildLists::List) {
        FAIL() << "nothing to pack";
    };
    lists.reserve(2 * ChildLists::slotsFor(3));
    const ChildLists::List a = lists.make(100, 3);
    const ChildLists::List b = lists.make(200, 3);
    EXPECT_TRUE(lists.of(a).empty());
    for (NodeId id = 1; id <= 3; ++id) {
        EXPECT_EQ(lists.append(a, 100, id, none), a);
        EXPECT_EQ(lists.append(b, 200, 10 + id, none), b);
    }
    EXPECT_EQ(idsOf(lists, a), (std::vector<NodeId>{1, 2, 3}));
    EXPECT_EQ(idsOf(lists, b), (std::vector<NodeId>{11, 12, 13}));
    EXPECT_EQ(lists.unused(), 0u);
    const ChildLists::List moved = lists.append(a, 100, 4, none);
    EXPECT_NE(moved, a);
    EXPECT_EQ(idsOf(lists, moved), (std::vector<NodeId>{1, 2, 3, 4}));
    EXPECT_EQ(idsOf(lists, b), (std::vector<NodeId>{11, 12, 13}));
}

// Many owners appending, removing and dropping their lists in a random
// order, beside plain vectors of what each should hold: packing must move
// every list whole and tell each owner where its list went.
TEST(ChildLists, PackingKeepsEveryListAndTellsItsOwner) {
    ChildLists lists;
    std::map<NodeId, ChildLists::List> where;
    std::map<NodeId, std::vector<NodeId>> expected;
    int moves = 0;
    const ChildLists::Moved moved = [&](NodeId owner, ChildLists::List list) {
        ASSERT_TRUE(where.count(owner)) << owner;
        where[owner] = list;
        ++moves;
    };
    std::mt19937 random(11);
    NodeId next = 1;
    for (int step = 0; step < 40000; ++step) {
        const NodeId owner = 1 + random() % 300;
        const int what = int(random() % 10);
        if (what < 7) {
            ChildLists::List& list = where[owner];
            list = lists.append(list, owner, next, moved);
            expected[owner].push_back(next++);
        } else if (what < 9 && !expected[owner].empty()) {
            const std::size_t at = random() % expected[owner].size();
            lists.erase(where[owner], at);
            expected[owner].erase(expected[owner].begin() + std::ptrdiff_t(at));
        } else if (where.count(owner)) {
            lists.release(where[owner]);
            where.erase(owner);
            expected.erase(owner);
        }
    }
    EXPECT_GT(moves, 0);
    for (const auto& [owner, list] : where)
        EXPECT_EQ(idsOf(lists, list), expected[owner]) << owner;
    lists.clear();
    EXPECT_EQ(lists.unused(), 0u);
}

} // namespace
