/*
 * Keeps one state per image byte either as sorted runs or as plain bytes. Each run is a 16-bit
 * start and a state byte, held in one block with all starts before all states. The form switches
 * to plain whenever the runs would exceed maxRuns. Reads find a run by binary search over the
 * starts. Writes splice the changed range into the runs and keep neighbouring runs of differing
 * state, which lets equality compare runs directly. assign, a whole-size setRange and clearInSync
 * may turn plain bytes back into runs; set and partial setRange leave plain bytes plain.
 */
#include "editor/project/ByteStateRuns.h"

#include "editor/project/ByteState.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

std::size_t countRuns(std::span<const quint8> states) {
    // For example, {1,1,3,3,0} has three runs; an empty span has none.
    std::size_t runs = states.empty() ? 0 : 1;
    for (std::size_t k = 1; k < states.size(); ++k)
        runs += states[k] != states[k - 1] ? 1 : 0;
    return runs;
}

// Writes the runs of `states`, which begin at image byte `first`; without
// `firstRun` the first run goes on one already written. Returns how many.
std::size_t writeRuns(std::span<const quint8> states, std::size_t first, bool firstRun, quint16* starts,
                      quint8* runStates) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < states.size(); ++k) {
        // For example, {3,3,5} from byte 10 writes starts 10 and 12 with states 3 and 5, or only
        // 12 and 5 when the first run continues the one already written.
        if (k == 0 ? firstRun : states[k] != states[k - 1]) {
            starts[n] = quint16(first + k);
            runStates[n] = states[k];
            ++n;
        }
    }
    return n;
}

} // namespace

ByteStateRuns::ByteStateRuns(const ByteStateRuns& other)
    : Size(other.Size)
    , Count(other.Count) {
    if (other.isPlain()) {
        Block = std::make_unique_for_overwrite<quint16[]>(wordsForBytes(Size));
        std::memcpy(plain(), other.plain(), Size);
    } else if (Count > 0) {
        // Only the runs there are: a copy does not take the room to grow.
        Capacity = Count;
        // Capacity was set first, since states() lies after Capacity starts.
        Block = std::make_unique_for_overwrite<quint16[]>(wordsForRuns(Count));
        std::copy_n(other.starts(), Count, starts());
        std::copy_n(other.states(), Count, states());
    }
}

ByteStateRuns::ByteStateRuns(ByteStateRuns&& other) noexcept
    : Block(std::move(other.Block))
    , Size(std::exchange(other.Size, 0))
    , Count(std::exchange(other.Count, 0))
    , Capacity(std::exchange(other.Capacity, 0)) {}

ByteStateRuns& ByteStateRuns::operator=(const ByteStateRuns& other) {
    if (this != &other)
        *this = ByteStateRuns(other);
    return *this;
}

ByteStateRuns& ByteStateRuns::operator=(ByteStateRuns&& other) noexcept {
    Block = std::move(other.Block);
    Size = std::exchange(other.Size, 0);
    Count = std::exchange(other.Count, 0);
    Capacity = std::exchange(other.Capacity, 0);
    return *this;
}

// For example, 100 bytes allow 33 runs; above 65536 bytes a start no longer fits in 16 bits, so
// the states stay plain.
std::size_t ByteStateRuns::maxRuns() const {
    // Three bytes a run: no more runs than would take the bytes' room.
    return Size <= MaxRunsSize ? Size / 3 : 0;
}

std::size_t ByteStateRuns::runAt(std::size_t index) const {
    // The first run starts at 0: the last start not after `index`.
    const quint16* s = starts();
    // starts[0] is 0, so the search begins at starts[1]: with starts {0,4,9}, index 6 finds 9 at
    // position 2 and gives run 1, while index 2 gives run 0.
    return std::size_t(std::upper_bound(s + 1, s + Count, index) - s) - 1;
}

std::size_t ByteStateRuns::runEnd(std::size_t run) const {
    return run + 1 < Count ? starts()[run + 1] : Size;
}

quint8 ByteStateRuns::operator[](std::size_t index) const {
    Q_ASSERT(index < Size);
    return isPlain() ? plain()[index] : states()[runAt(index)];
}

void ByteStateRuns::set(std::size_t index, quint8 state) {
    Q_ASSERT(index < Size);
    // Writing a state that is already there splices nothing, so it never turns runs plain.
    if (isPlain())
        plain()[index] = state;
    else if (states()[runAt(index)] != state)
        spliceRuns(index, {&state, 1});
}

void ByteStateRuns::setRange(std::size_t first, std::span<const quint8> states) {
    Q_ASSERT(first <= Size && states.size() <= Size - first);
    if (states.empty())
        return;
    // A partial write into plain bytes keeps them plain.
    if (first == 0 && states.size() == Size)
        assign(states);
    else if (isPlain())
        std::memcpy(plain() + first, states.data(), states.size());
    else
        spliceRuns(first, states);
}

void ByteStateRuns::assign(std::span<const quint8> states) {
    Q_ASSERT(states.size() < PlainMark);
    // Built apart and moved in last, so `states` may point into this object's own block, as
    // clearInSync passes it.
    ByteStateRuns made;
    made.Size = quint32(states.size());
    const std::size_t runs = countRuns(states);
    if (runs == 0) {
        // Empty: no block.
    } else if (runs <= made.maxRuns()) {
        made.Block = std::make_unique_for_overwrite<quint16[]>(wordsForRuns(runs));
        made.Count = made.Capacity = quint32(runs);
        writeRuns(states, 0, true, made.starts(), made.states());
    } else {
        made.Block = std::make_unique_for_overwrite<quint16[]>(wordsForBytes(states.size()));
        made.Count = PlainMark;
        std::memcpy(made.plain(), states.data(), states.size());
    }
    *this = std::move(made);
}

// The runs before `first` and from the range's end on stay; the range's own
// runs go between them, joined to a neighbour of the same state, so that no
// two neighbouring runs ever have one state (which keeps equal states equal
// runs).
void ByteStateRuns::spliceRuns(std::size_t first, std::span<const quint8> given) {
    const std::size_t end = first + given.size();
    const std::size_t firstRun = runAt(first);
    const std::size_t lastRun = runAt(end - 1);
    const quint8 tailState = states()[lastRun];
    // tailLeft: the last run touched reaches past the range, so its remainder must stay after the
    // new states.
    const bool tailLeft = runEnd(lastRun) > end;

    // Runs kept before the range, counting the first run touched when it starts before `first`;
    // its start stays and the next start cuts its end.
    const std::size_t head = firstRun + (starts()[firstRun] < first ? 1 : 0);
    const bool joinsHead = head > 0 && states()[head - 1] == given.front();
    const std::size_t middle = countRuns(given) - (joinsHead ? 1 : 0);
    const bool tailRun = tailLeft && tailState != given.back();
    std::size_t restFrom = lastRun + 1;
    // A range that ends on a run boundary absorbs the following run when it has the given last
    // state, by dropping that run's start.
    if (!tailLeft && restFrom < Count && states()[restFrom] == given.back())
        ++restFrom;
    const std::size_t rest = Count - restFrom;
    // For example, with size 30, starts {0,10,20} and states {1,2,1}, five 2s written from 5 give
    // head 1, middle 1, no tail run and the run at 10 absorbed, so rest is 1 and total is 3:
    // starts {0,5,20}, states {1,2,1}.
    const std::size_t total = head + middle + (tailRun ? 1 : 0) + rest;

    if (total > maxRuns()) {
        makePlain();
        std::memcpy(plain() + first, given.data(), given.size());
        return;
    }
    reserveRuns(total);
    // Fetched after reserveRuns, which may replace the block and moves the states with Capacity.
    quint16* s = starts();
    quint8* st = states();
    // Later runs go to their final place before the middle is written, so growth cannot overwrite
    // them; memmove allows the overlap.
    std::memmove(s + (total - rest), s + restFrom, rest * sizeof(quint16));
    std::memmove(st + (total - rest), st + restFrom, rest);
    const std::size_t at = head + writeRuns(given, first, !joinsHead, s + head, st + head);
    if (tailRun) {
        s[at] = quint16(end);
        st[at] = tailState;
    }
    Count = quint32(total);
}

void ByteStateRuns::reserveRuns(std::size_t runs) {
    if (runs <= Capacity)
        return;
    // Doubles but stays within maxRuns, which spliceRuns checked against first: capacity 4 with 5
    // needed and 33 allowed gives 8.
    const std::size_t capacity = std::min(maxRuns(), std::max(runs, 2 * std::size_t(Capacity)));
    auto block = std::make_unique_for_overwrite<quint16[]>(wordsForRuns(capacity));
    std::copy_n(starts(), Count, block.get());
    std::copy_n(states(), Count, reinterpret_cast<quint8*>(block.get() + capacity));
    Block = std::move(block);
    Capacity = quint32(capacity);
}

void ByteStateRuns::makePlain() {
    auto block = std::make_unique_for_overwrite<quint16[]>(wordsForBytes(Size));
    // The runs are expanded from the old block before it is replaced.
    copyTo({reinterpret_cast<quint8*>(block.get()), Size});
    Block = std::move(block);
    Count = PlainMark;
    Capacity = 0;
}

void ByteStateRuns::clearInSync() {
    if (isPlain()) {
        quint8* bytes = plain();
        std::for_each(bytes, bytes + Size, [](quint8& b) { b &= ByteState::KindMask; });
        // The whole array is at hand: the runs may fit again.
        const std::span<const quint8> all(bytes, Size);
        // Clearing the bit can make neighbouring bytes equal, so the runs are counted again and
        // used when they fit.
        if (countRuns(all) <= maxRuns())
            assign(all);
        return;
    }
    std::for_each(states(), states() + Count, [](quint8& b) { b &= ByteState::KindMask; });
    // Runs that differed only in the in-sync bit, such as 0x81 then 0x01, now share one state and
    // are merged; merging only lowers Count.
    joinEqualRuns();
}

void ByteStateRuns::joinEqualRuns() {
    quint16* s = starts();
    quint8* st = states();
    std::size_t kept = 0;
    for (std::size_t r = 0; r < Count; ++r) {
        if (kept > 0 && st[kept - 1] == st[r])
            continue;
        s[kept] = s[r];
        st[kept] = st[r];
        ++kept;
    }
    Count = quint32(kept);
}

Bytes ByteStateRuns::toBytes() const {
    Bytes bytes(Size);
    copyTo(bytes);
    return bytes;
}

void ByteStateRuns::copyTo(std::span<quint8> out) const {
    Q_ASSERT(out.size() >= Size);
    if (isPlain()) {
        std::memcpy(out.data(), plain(), Size);
        return;
    }
    for (std::size_t r = 0; r < Count; ++r)
        std::fill(out.begin() + starts()[r], out.begin() + std::ptrdiff_t(runEnd(r)), states()[r]);
}

std::size_t ByteStateRuns::heapBytes() const {
    if (!Block)
        return 0;
    return 2 * (isPlain() ? wordsForBytes(Size) : wordsForRuns(Capacity));
}

bool operator==(const ByteStateRuns& a, const ByteStateRuns& b) {
    if (a.Size != b.Size)
        return false;
    if (a.isPlain() && b.isPlain())
        return std::memcmp(a.plain(), b.plain(), a.Size) == 0;
    if (!a.isPlain() && !b.isPlain()) {
        // One way to hold the states as runs: equal states, equal runs.
        return a.Count == b.Count && std::equal(a.starts(), a.starts() + a.Count, b.starts()) &&
               std::equal(a.states(), a.states() + a.Count, b.states());
    }
    // In mixed forms, every byte of each run's range in the plain bytes must hold that run's
    // state.
    const ByteStateRuns& runs = a.isPlain() ? b : a;
    const quint8* bytes = (a.isPlain() ? a : b).plain();
    for (std::size_t r = 0; r < runs.Count; ++r) {
        const quint8 state = runs.states()[r];
        if (!std::all_of(bytes + runs.starts()[r], bytes + runs.runEnd(r),
                         [state](quint8 v) { return v == state; }))
            return false;
    }
    return true;
}
