#include "editor/tree/NodeTexts.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t FirstSlots = 64;
// Small arrays are not worth packing.
constexpr std::size_t PackFloor = 4096;

bool isLatin1(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}
} // namespace

std::size_t NodeTexts::bytesFor(QStringView text) {
    return isLatin1(text) ? std::size_t(text.size()) : std::size_t(text.size()) * 2;
}

std::size_t NodeTexts::bytesOf(const Span& span) {
    return span.wide ? std::size_t(span.size) * 2 : std::size_t(span.size);
}

// A held text and a text to find compare by their characters, whichever
// form the held one takes.
bool NodeTexts::equals(Id id, QStringView text) const {
    if (id >= Spans.size())
        return text.isEmpty();
    const Span& span = Spans[id];
    if (qsizetype(span.size) != text.size())
        return false;
    const char* at = reinterpret_cast<const char*>(Store.data()) + span.at;
    if (span.wide)
        return std::memcmp(at, text.utf16(), bytesOf(span)) == 0;
    return QLatin1StringView(at, qsizetype(span.size)) == text;
}

QString NodeTexts::text(Id id) const {
    return text(id, length(id));
}

QString NodeTexts::text(Id id, qsizetype count) const {
    count = std::min(count, length(id));
    if (count <= 0)
        return {};
    const Span& span = Spans[id];
    const char* at = reinterpret_cast<const char*>(Store.data()) + span.at;
    if (!span.wide)
        return QString::fromLatin1(at, count);
    QString out(count, Qt::Uninitialized);
    std::memcpy(out.data(), at, std::size_t(count) * 2);
    return out;
}

qsizetype NodeTexts::length(Id id) const {
    return id < Spans.size() ? qsizetype(Spans[id].size) : 0;
}

std::size_t NodeTexts::home(QStringView text) const {
    // Seeded per process, as Qt's own tables are: texts come from files.
    return qHash(text, QHashSeed::globalSeed()) & (Table.size() - 1);
}

// The home of a held text, hashed as its characters in full width so that
// it lands where a search for the same text looks.
std::size_t NodeTexts::homeOf(Id id) const {
    const Span& span = Spans[id];
    QVarLengthArray<char16_t, 256> wide(qsizetype(span.size));
    const quint8* at = Store.data() + span.at;
    if (span.wide)
        std::memcpy(wide.data(), at, bytesOf(span));
    else
        std::copy(at, at + span.size, wide.begin());
    return home(QStringView(wide.data(), wide.size()));
}

std::size_t NodeTexts::slotOf(QStringView text) const {
    std::size_t slot = home(text);
    while (Table[slot] != Vacant && !equals(Table[slot], text))
        slot = (slot + 1) & (Table.size() - 1);
    return slot;
}

void NodeTexts::rehash(std::size_t size) {
    std::vector<Id> old(size, Vacant);
    old.swap(Table);
    for (const Id id : old) {
        if (id == Vacant)
            continue;
        std::size_t slot = homeOf(id);
        while (Table[slot] != Vacant)
            slot = (slot + 1) & (Table.size() - 1);
        Table[slot] = id;
    }
}

void NodeTexts::reserve(const Room& room) {
    const std::size_t more = room.texts;
    Store.reserve(Store.size() + room.bytes);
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
    // Most texts are Latin-1, which takes a byte a character.
    const bool wide = !isLatin1(text);
    const Span span{quint32(Store.size()), quint32(text.size()), wide};
    if (wide) {
        const auto* at = reinterpret_cast<const quint8*>(text.utf16());
        Store.insert(Store.end(), at, at + bytesOf(span));
    } else {
        for (const QChar c : text)
            Store.push_back(quint8(c.unicode()));
    }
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
    std::size_t slot = homeOf(id);
    while (Table[slot] != id)
        slot = (slot + 1) & (Table.size() - 1);
    forget(slot);
    Dropped += bytesOf(Spans[id]);
    Spans[id] = Span{};
    FreeIds.push_back(id);
    --Held;
    if (Store.size() > PackFloor && Dropped * 2 > Store.size())
        pack();
}

void NodeTexts::pack() {
    Bytes packed;
    packed.reserve(Store.size() - Dropped);
    for (Span& span : Spans) {
        const auto from = Store.begin() + std::ptrdiff_t(span.at);
        span.at = quint32(packed.size());
        packed.insert(packed.end(), from, from + std::ptrdiff_t(bytesOf(span)));
    }
    Store.swap(packed);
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
        const std::size_t want = homeOf(Table[next]);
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
