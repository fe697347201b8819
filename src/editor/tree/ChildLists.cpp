#include "editor/tree/ChildLists.h"

#include <algorithm>

std::span<const NodeId> ChildLists::of(List list) const {
    if (list == None)
        return {};
    const std::size_t at = list - 1;
    return {Ids.data() + at + Head, Ids[at + Size]};
}

std::span<NodeId> ChildLists::edit(List list) {
    const std::span<const NodeId> ids = of(list);
    return {const_cast<NodeId*>(ids.data()), ids.size()};
}

ChildLists::List ChildLists::append(List list, NodeId owner, NodeId child, const Moved& moved) {
    NodeId size = 0;
    if (list != None) {
        const std::size_t at = list - 1;
        size = Ids[at + Size];
        const NodeId room = Ids[at + Room];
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
    const NodeId room = std::max(NodeId(size * 2), MinRoom);
    const std::size_t at = Ids.size();
    Ids.resize(at + Head + room);
    Ids[at + Owner] = owner;
    Ids[at + Size] = size + 1;
    Ids[at + Room] = room;
    if (list != None) {
        const std::size_t old = list - 1;
        std::copy_n(Ids.begin() + std::ptrdiff_t(old + Head), size, Ids.begin() + std::ptrdiff_t(at + Head));
        Ids[old + Owner] = Released;
        Unused += Head + Ids[old + Room];
    }
    Ids[at + Head + size] = child;
    List now = List(at + 1);
    if (Ids.size() > PackFloor && Unused * 2 > Ids.size())
        pack(moved, now);
    return now;
}

ChildLists::List ChildLists::make(NodeId owner, NodeId room) {
    const std::size_t at = Ids.size();
    Ids.resize(at + Head + room);
    Ids[at + Owner] = owner;
    Ids[at + Size] = 0;
    Ids[at + Room] = room;
    return List(at + 1);
}

void ChildLists::erase(List list, std::size_t at) {
    std::span<NodeId> ids = edit(list);
    if (at >= ids.size())
        return;
    std::copy(ids.begin() + std::ptrdiff_t(at) + 1, ids.end(), ids.begin() + std::ptrdiff_t(at));
    --Ids[list - 1 + Size];
}

void ChildLists::release(List list) {
    if (list == None)
        return;
    const std::size_t at = list - 1;
    Ids[at + Owner] = Released;
    Unused += Head + Ids[at + Room];
}

// Every list in use is copied to a new array, in the order they stand, with
// no room to spare: most lists are complete once they are made.
void ChildLists::pack(const Moved& moved, List& kept) {
    std::vector<NodeId> packed;
    packed.reserve(Ids.size() - Unused);
    for (std::size_t at = 0; at < Ids.size(); at += Head + Ids[at + Room]) {
        if (Ids[at + Owner] == Released)
            continue;
        const NodeId size = Ids[at + Size];
        const List now = List(packed.size() + 1);
        packed.insert(packed.end(), {Ids[at + Owner], size, size});
        packed.insert(packed.end(), Ids.begin() + std::ptrdiff_t(at + Head),
                      Ids.begin() + std::ptrdiff_t(at + Head + size));
        if (List(at + 1) == kept)
            kept = now;
        else
            moved(Ids[at + Owner], now);
    }
    Ids.swap(packed);
    Unused = 0;
}

void ChildLists::clear() {
    std::vector<NodeId>().swap(Ids);
    Unused = 0;
}
