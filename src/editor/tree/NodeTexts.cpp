#include "editor/tree/NodeTexts.h"

#include <QHash>

#include <algorithm>

namespace {
constexpr std::size_t FirstSlots = 64;
}

std::size_t NodeTexts::home(QStringView text) const {
    // Seeded per process, as Qt's own tables are: texts come from files.
    return qHash(text, QHashSeed::globalSeed()) & (Table.size() - 1);
}

std::size_t NodeTexts::slotOf(QStringView text) const {
    std::size_t slot = home(text);
    while (Table[slot] != Vacant && Texts[Table[slot]] != text)
        slot = (slot + 1) & (Table.size() - 1);
    return slot;
}

void NodeTexts::rehash(std::size_t size) {
    std::vector<Id> old(size, Vacant);
    old.swap(Table);
    for (const Id id : old) {
        if (id != Vacant)
            Table[slotOf(Texts[id])] = id;
    }
}

void NodeTexts::reserve(std::size_t more) {
    Texts.reserve(Texts.size() + more);
    Uses.reserve(Uses.size() + more);
    std::size_t tableSize = std::max(FirstSlots, Table.size());
    while ((Held + more) * 2 > tableSize)
        tableSize *= 2;
    if (tableSize > Table.size())
        rehash(tableSize);
}

NodeTexts::Id NodeTexts::take(const QString& text) {
    if (text.isEmpty())
        return Empty;
    if ((Held + 1) * 2 > Table.size())
        rehash(std::max(FirstSlots, Table.size() * 2));
    const std::size_t slot = slotOf(text);
    if (Table[slot] != Vacant) {
        ++Uses[Table[slot]];
        return Table[slot];
    }
    Id id;
    if (!FreeIds.empty()) {
        id = FreeIds.back();
        FreeIds.pop_back();
        Texts[id] = text;
        Uses[id] = 1;
    } else {
        id = Id(Texts.size());
        Texts.push_back(text);
        Uses.push_back(1);
    }
    Table[slot] = id;
    ++Held;
    return id;
}

void NodeTexts::release(Id id) {
    if (id == Empty || id >= Uses.size() || Uses[id] == 0 || --Uses[id] > 0)
        return;
    forget(slotOf(Texts[id]));
    Texts[id] = QString();
    FreeIds.push_back(id);
    --Held;
}

// Empties the slot and moves back the entries after it that would otherwise
// no longer be reached from their home slots.
void NodeTexts::forget(std::size_t slot) {
    const std::size_t mask = Table.size() - 1;
    std::size_t next = slot;
    for (;;) {
        next = (next + 1) & mask;
        if (Table[next] == Vacant)
            break;
        const std::size_t want = home(Texts[Table[next]]);
        // The entry stays when its home lies cyclically after the emptied
        // slot, up to where it stands.
        const bool reachable = slot <= next ? (slot < want && want <= next) : (slot < want || want <= next);
        if (reachable)
            continue;
        Table[slot] = Table[next];
        slot = next;
    }
    Table[slot] = Vacant;
}

void NodeTexts::clear() {
    *this = NodeTexts();
}
