/*
 * Keeps every child list as a run in one vector: a Size slot, a Room slot, then Room id slots, of
 * which the first Size are used. A handle is one plus the run's start, so 0 stays None. append
 * grows the last run in place or moves a full run to the end. release marks a run dead and counts
 * its slots in Unused. pack copies the live runs into a tight new array and rewrites the owners'
 * handles.
 */
#include "editor/tree/ChildLists.h"

#include <QtGlobal>

#include <algorithm>

std::span<const NodeId> ChildLists::of(List list) const {
    if (list == None)
        return {};
    const std::size_t at = list - 1;
    // Handle 1 reads its size from Ids[0] and its ids from Ids[2]; the span covers the size, not
    // the room.
    return {Ids.data() + at + Head, Ids[at + Size]};
}

std::span<NodeId> ChildLists::edit(List list) {
    const std::span<const NodeId> ids = of(list);
    return {const_cast<NodeId*>(ids.data()), ids.size()};
}

ChildLists::List ChildLists::append(List list, NodeId child) {
    NodeId size = 0;
    if (list != None) {
        const std::size_t at = list - 1;
        size = Ids[at + Size];
        const NodeId room = Ids[at + Room];
        // A full run that ends at the array end grows without moving: a run of room 4 takes 4 more
        // slots and reaches room 8.
        if (size == room && at + Head + room == Ids.size()) {
            // The last run grows where it is.
            const NodeId more = std::max(room, MinRoom);
            Ids.resize(Ids.size() + more);
            Ids[at + Room] = room + more;
        }
        if (size < Ids[at + Room]) {
            Ids[at + Head + size] = child;
            Ids[at + Size] = size + 1;
            return list;
        }
    }
    // Otherwise a new run goes at the end: a full list of 3 moves to a run of room 6 and holds 4;
    // None starts with room 2.
    const NodeId room = std::max(NodeId(size * 2), MinRoom);
    const std::size_t at = Ids.size();
    Ids.resize(at + Head + room);
    Ids[at + Size] = size + 1;
    Ids[at + Room] = room;
    if (list != None) {
        std::copy_n(Ids.begin() + std::ptrdiff_t(list - 1 + Head), size,
                    Ids.begin() + std::ptrdiff_t(at + Head));
        release(list);
    }
    Ids[at + Head + size] = child;
    return List(at + 1);
}

ChildLists::List ChildLists::make(NodeId room) {
    const std::size_t at = Ids.size();
    Ids.resize(at + Head + room);
    Ids[at + Size] = 0;
    Ids[at + Room] = room;
    return List(at + 1);
}

void ChildLists::erase(List list, std::size_t at) {
    std::span<NodeId> ids = edit(list);
    // An index past the end, or any index on None, changes nothing; the room stays as it was.
    if (at >= ids.size())
        return;
    std::copy(ids.begin() + std::ptrdiff_t(at) + 1, ids.end(), ids.begin() + std::ptrdiff_t(at));
    --Ids[list - 1 + Size];
}

void ChildLists::release(List list) {
    if (list == None)
        return;
    const std::size_t at = list - 1;
    Ids[at + Size] = Released;
    Unused += Head + Ids[at + Room];
}

// The runs are walked in the order they stand, beside the handles in the same
// order: most lists are complete once they are made, so none keeps room.
void ChildLists::pack(std::span<List*> inUse) {
    // Sorting by position lets one forward walk of the runs meet the handles in the same order;
    // None handles sort first and are skipped.
    std::sort(inUse.begin(), inUse.end(), [](const List* a, const List* b) { return *a < *b; });
    auto handle = std::find_if(inUse.begin(), inUse.end(), [](const List* h) { return *h != None; });
    std::vector<NodeId> packed;
    packed.reserve(Ids.size() - Unused);
    for (std::size_t at = 0; at < Ids.size(); at += Head + Ids[at + Room]) {
        const NodeId size = Ids[at + Size];
        if (size == Released)
            continue;
        // Every list in use has its handle, and every handle names a list in use.
        Q_ASSERT(handle != inUse.end() && **handle == List(at + 1));
        if (handle == inUse.end() || **handle != List(at + 1))
            continue;
        **handle++ = List(packed.size() + 1);
        // The size is written twice because the packed run's room equals its size.
        packed.insert(packed.end(), {size, size});
        packed.insert(packed.end(), Ids.begin() + std::ptrdiff_t(at + Head),
                      Ids.begin() + std::ptrdiff_t(at + Head + size));
    }
    Q_ASSERT(handle == inUse.end());
    Ids.swap(packed);
    Unused = 0;
}

void ChildLists::clear() {
    // Swapping with an empty vector also frees the capacity; after this, no handle given out names
    // a list.
    std::vector<NodeId>().swap(Ids);
    Unused = 0;
}
