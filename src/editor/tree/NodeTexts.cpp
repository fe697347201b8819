#include "editor/tree/NodeTexts.h"

#include <QHash>

#include <algorithm>

namespace {
constexpr std::size_t FirstSlots = 64;
// Small arrays are not worth packing.
constexpr std::size_t PackFloor = 4096;
} // namespace

QStringView NodeTexts::view(Id id) const {
    if (id >= Spans.size())
        return {};
    const Span& span = Spans[id];
    return QStringView(Chars.data() + span.at, qsizetype(span.size));
}

std::size_t NodeTexts::home(QStringView text) const {
    // Seeded per process, as Qt's own tables are: texts come from files.
    return qHash(text, QHashSeed::globalSeed()) & (Table.size() - 1);
}

std::size_t NodeTexts::slotOf(QStringView text) const {
    std::size_t slot = home(text);
    while (Table[slot] != Vacant && view(Table[slot]) != text)
        slot = (slot + 1) & (Table.size() - 1);
    return slot;
}

void NodeTexts::rehash(std::size_t size) {
    std::vector<Id> old(size, Vacant);
    old.swap(Table);
    for (const Id id : old) {
        if (id != Vacant)
            Table[slotOf(view(id))] = id;
    }
}

QString NodeTexts::text(Id id) const {
    const QStringView text = view(id);
    return text.isEmpty() ? QString() : text.toString();
}

void NodeTexts::reserve(const Room& room) {
    const std::size_t more = room.texts;
    Chars.reserve(Chars.size() + room.chars);
    Spans.reserve(Spans.size() + more);
    Uses.reserve(Uses.size() + more);
    std::size_t tableSize = std::max(FirstSlots, Table.size());
    while ((Held + more) * 2 > tableSize)
        tableSize *= 2;
    if (tableSize > Table.size())
        rehash(tableSize);
}

NodeTexts::Id NodeTexts::take(QStringView text) {
    if (text.isEmpty())
        return Empty;
    if ((Held + 1) * 2 > Table.size())
        rehash(std::max(FirstSlots, Table.size() * 2));
    const std::size_t slot = slotOf(text);
    if (Table[slot] != Vacant) {
        ++Uses[Table[slot]];
        return Table[slot];
    }
    const Span span{quint32(Chars.size()), quint32(text.size())};
    Chars.insert(Chars.end(), text.utf16(), text.utf16() + text.size());
    Id id;
    if (!FreeIds.empty()) {
        id = FreeIds.back();
        FreeIds.pop_back();
        Spans[id] = span;
        Uses[id] = 1;
    } else {
        id = Id(Spans.size());
        Spans.push_back(span);
        Uses.push_back(1);
    }
    Table[slot] = id;
    ++Held;
    return id;
}

void NodeTexts::release(Id id) {
    if (id == Empty || id >= Uses.size() || Uses[id] == 0 || --Uses[id] > 0)
        return;
    forget(slotOf(view(id)));
    Dropped += Spans[id].size;
    Spans[id] = Span{};
    FreeIds.push_back(id);
    --Held;
    if (Chars.size() > PackFloor && Dropped * 2 > Chars.size())
        pack();
}

void NodeTexts::pack() {
    std::vector<char16_t> packed;
    packed.reserve(Chars.size() - Dropped);
    for (Span& span : Spans) {
        const auto from = Chars.begin() + std::ptrdiff_t(span.at);
        span.at = quint32(packed.size());
        packed.insert(packed.end(), from, from + std::ptrdiff_t(span.size));
    }
    Chars.swap(packed);
    Dropped = 0;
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
        const std::size_t want = home(view(Table[next]));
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
