#pragma once

#include "editor/tree/NodeId.h"

#include <cstddef>
#include <span>
#include <vector>

// The child lists of the object tree, all in one array. A project holds
// several short lists per device, and a list of its own each (an object and
// a block of the heap) would cost more than the ids in it. A list is a run of
// the array: its size and its room, then the ids. A full list moves to the
// end with twice the room; what it leaves behind, and what released lists
// leave, is packed away once it is more than half the array. A run does not
// name its owner, which would cost a slot per list: the owner keeps the
// list's handle, and packing is handed every handle in use to rewrite.
// Handing a list out as a span is valid until the next append or pack.
class ChildLists {
public:
    using List = quint32; // 1 + where the run starts; None for no list
    static constexpr List None = 0;

    std::span<const NodeId> of(List list) const;
    std::span<NodeId> edit(List list);
    // Appends `child` to the list (a new list for None) and returns where
    // the list is now.
    [[nodiscard]] List append(List list, NodeId child);
    // A new, empty list with room for `room` ids: a list whose size is known
    // before it is filled never moves and leaves nothing behind.
    [[nodiscard]] List make(NodeId room);
    // Room in the array for `more` slots (a list takes two and its room).
    void reserve(std::size_t more) { Ids.reserve(Ids.size() + more); }
    static constexpr std::size_t slotsFor(std::size_t children) { return children ? Head + children : 0; }
    // Removes the id at `at`; the others keep their order.
    void erase(List list, std::size_t at);
    // The list is no longer used; its place is packed away in time.
    void release(List list);
    void clear();
    // Slots of the array that no list uses.
    std::size_t unused() const { return Unused; }

    // Whether enough of the array is unused to be worth a pack.
    bool wantsPack() const { return Ids.size() > PackFloor && Unused * 2 > Ids.size(); }
    // Copies every list in use to a new array, with no room to spare.
    // `inUse` holds the handle of each one of them, once (None handles are
    // passed over); each is rewritten to where its list is now. Sorts
    // `inUse` by where the lists stood.
    void pack(std::span<List*> inUse);

private:
    enum : std::size_t { Size = 0, Room = 1, Head = 2 };
    // The size of a released run: no list is that long. Its room stays, so
    // that a walk of the array steps over it.
    static constexpr NodeId Released = ~NodeId(0);
    static constexpr NodeId MinRoom = 2;
    // Small arrays are not worth packing.
    static constexpr std::size_t PackFloor = 1024;

    std::vector<NodeId> Ids;
    std::size_t Unused = 0;
};
