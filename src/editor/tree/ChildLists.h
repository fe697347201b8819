#pragma once

#include "editor/tree/NodeId.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

// The child lists of the object tree, all in one array. A project holds
// several short lists per device, and a list of its own each (an object and
// a block of the heap) would cost more than the ids in it. A list is a run of
// the array: its owner, its size and its room, then the ids. A full list
// moves to the end with twice the room; what it leaves behind, and what
// released lists leave, is packed away once it is more than half the array.
// Handing a list out as a span is valid until the next append.
class ChildLists {
public:
    using List = quint32; // 1 + where the run starts; None for no list
    static constexpr List None = 0;
    // Told of every other list that packing moved: its owner and where it is now.
    using Moved = std::function<void(NodeId owner, List list)>;

    std::span<const NodeId> of(List list) const;
    std::span<NodeId> edit(List list);
    // Appends `child` to `owner`'s list (a new list for None) and returns
    // where the list is now.
    [[nodiscard]] List append(List list, NodeId owner, NodeId child, const Moved& moved);
    // A new, empty list with room for `room` ids: a list whose size is known
    // before it is filled never moves and leaves nothing behind.
    [[nodiscard]] List make(NodeId owner, NodeId room);
    // Room in the array for `more` slots (a list takes three and its room).
    void reserve(std::size_t more) { Ids.reserve(Ids.size() + more); }
    static constexpr std::size_t slotsFor(std::size_t children) { return children ? Head + children : 0; }
    // Removes the id at `at`; the others keep their order.
    void erase(List list, std::size_t at);
    // The list is no longer used; its place is packed away in time.
    void release(List list);
    void clear();
    // Slots of the array that no list uses.
    std::size_t unused() const { return Unused; }

private:
    enum : std::size_t { Owner = 0, Size = 1, Room = 2, Head = 3 };
    static constexpr NodeId Released = ~NodeId(0);
    static constexpr NodeId MinRoom = 2;
    // Small arrays are not worth packing.
    static constexpr std::size_t PackFloor = 1024;

    void pack(const Moved& moved, List& kept);

    std::vector<NodeId> Ids;
    std::size_t Unused = 0;
};
