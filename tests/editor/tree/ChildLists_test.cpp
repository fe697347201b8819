#include "editor/tree/ChildLists.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace {

std::vector<NodeId> idsOf(const ChildLists& lists, ChildLists::List list) {
    const std::span<const NodeId> ids = lists.of(list);
    return {ids.begin(), ids.end()};
}

TEST(ChildLists, ListsGrowInTurnsAndKeepTheirOrder) {
    ChildLists lists;
    EXPECT_TRUE(lists.of(ChildLists::None).empty());
    // Two lists that take turns, so that neither can grow where it stands.
    ChildLists::List a = ChildLists::None, b = ChildLists::None;
    for (NodeId id = 1; id <= 10; ++id) {
        a = lists.append(a, id);
        b = lists.append(b, 50 + id);
    }
    EXPECT_FALSE(lists.wantsPack()); // a small array is not worth it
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
    lists.reserve(2 * ChildLists::slotsFor(3));
    const ChildLists::List a = lists.make(3);
    const ChildLists::List b = lists.make(3);
    EXPECT_TRUE(lists.of(a).empty());
    for (NodeId id = 1; id <= 3; ++id) {
        EXPECT_EQ(lists.append(a, id), a);
        EXPECT_EQ(lists.append(b, 10 + id), b);
    }
    EXPECT_EQ(idsOf(lists, a), (std::vector<NodeId>{1, 2, 3}));
    EXPECT_EQ(idsOf(lists, b), (std::vector<NodeId>{11, 12, 13}));
    EXPECT_EQ(lists.unused(), 0u);
    const ChildLists::List moved = lists.append(a, 4);
    EXPECT_NE(moved, a);
    EXPECT_EQ(idsOf(lists, moved), (std::vector<NodeId>{1, 2, 3, 4}));
    EXPECT_EQ(idsOf(lists, b), (std::vector<NodeId>{11, 12, 13}));
}

// Many owners making, appending to, removing from and dropping their lists
// in a random order, beside plain vectors of what each should hold: packing
// must move every list whole and rewrite each owner's handle, also of a list
// made with room and still empty, which no child could name the owner of.
TEST(ChildLists, PackingKeepsEveryListAndTellsItsOwner) {
    ChildLists lists;
    std::map<NodeId, ChildLists::List> where;
    std::map<NodeId, std::vector<NodeId>> expected;
    std::set<NodeId> madeEmpty;
    int packs = 0, packsWithMadeEmpty = 0;
    std::mt19937 random(11);
    NodeId next = 1;
    for (int step = 0; step < 40000; ++step) {
        const NodeId owner = 1 + random() % 300;
        const int what = int(random() % 10);
        ChildLists::List& list = where[owner];
        if (what < 7 && list == ChildLists::None && what < 2) {
            list = lists.make(1 + random() % 4);
            madeEmpty.insert(owner);
        } else if (what < 7) {
            list = lists.append(list, next);
            expected[owner].push_back(next++);
            madeEmpty.erase(owner);
        } else if (what < 9 && !expected[owner].empty()) {
            const std::size_t at = random() % expected[owner].size();
            lists.erase(list, at);
            expected[owner].erase(expected[owner].begin() + std::ptrdiff_t(at));
        } else if (what == 9) {
            lists.release(list);
            where.erase(owner);
            expected.erase(owner);
            madeEmpty.erase(owner);
        }
        if (!lists.wantsPack())
            continue;
        std::vector<ChildLists::List*> inUse;
        for (auto& [o, l] : where)
            inUse.push_back(&l);
        lists.pack(inUse);
        EXPECT_EQ(lists.unused(), 0u);
        ++packs;
        packsWithMadeEmpty += !madeEmpty.empty();
        for (const auto& [o, l] : where)
            ASSERT_EQ(idsOf(lists, l), expected[o]) << "owner " << o << " step " << step;
    }
    EXPECT_GT(packs, 0);
    EXPECT_GT(packsWithMadeEmpty, 0);
    // The made lists that a pack left empty still take their children.
    for (const NodeId owner : madeEmpty) {
        where[owner] = lists.append(where[owner], next);
        expected[owner].push_back(next++);
    }
    for (const auto& [owner, list] : where)
        EXPECT_EQ(idsOf(lists, list), expected[owner]) << owner;
    lists.clear();
    EXPECT_EQ(lists.unused(), 0u);
}

} // namespace
