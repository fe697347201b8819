#pragma once

#include "common/Bytes.h"

#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <span>

// One byte state (ByteState.h) per image byte. A project holds these per
// device and copy, as many as the images' bytes, yet they come in long runs
// of one value: a kind over a range, the in-sync bit over what was
// programmed. So they are held as runs (where each starts, and its state),
// and a state is found by a binary search. Where the runs would take more
// room than the bytes (states that change almost every byte, or more bytes
// than a run's start can count) they are held as plain bytes instead, so
// they never take more than the bytes they stand for. Any byte values are
// kept exactly: the file holds them raw and gets them back unchanged.
class ByteStateRuns {
public:
    ByteStateRuns() noexcept = default;
    explicit ByteStateRuns(std::span<const quint8> states) { assign(states); }
    // The states as the callers make them.
    ByteStateRuns(const Bytes& states) { assign(states); }
    ByteStateRuns(const ByteStateRuns& other);
    ByteStateRuns(ByteStateRuns&& other) noexcept;
    ByteStateRuns& operator=(const ByteStateRuns& other);
    ByteStateRuns& operator=(ByteStateRuns&& other) noexcept;
    ~ByteStateRuns() = default;

    std::size_t size() const { return Size; }
    bool empty() const { return Size == 0; }
    // `index` < size().
    quint8 operator[](std::size_t index) const;

    // `index` < size().
    void set(std::size_t index, quint8 state);
    // States from `first` on; the range lies within size(). Given all at
    // once, they decide the form anew, as assign() does.
    void setRange(std::size_t first, std::span<const quint8> states);
    // Replaces every state; the size becomes that of `states`.
    void assign(std::span<const quint8> states);
    // Clears the in-sync bit of every state (the device must be programmed
    // whole again).
    void clearInSync();

    Bytes toBytes() const;
    // Writes the size() states to the start of `out`, which holds as many.
    void copyTo(std::span<quint8> out) const;

    // The bytes held on the heap beside the object itself.
    std::size_t heapBytes() const;
    bool isPlain() const { return Count == PlainMark; }

    friend bool operator==(const ByteStateRuns& a, const ByteStateRuns& b);

private:
    // Runs start at a 16-bit index.
    static constexpr std::size_t MaxRunsSize = 65536;
    static constexpr quint32 PlainMark = 0xFFFFFFFF;

    // Runs: `Capacity` starts, then as many states. Plain: `Size` bytes.
    // Held as 16-bit words so that the starts are aligned; bytes may be read
    // and written through any object.
    static std::size_t wordsForRuns(std::size_t runs) { return runs + (runs + 1) / 2; }
    static std::size_t wordsForBytes(std::size_t bytes) { return (bytes + 1) / 2; }
    std::size_t maxRuns() const;

    quint16* starts() const { return Block.get(); }
    quint8* states() const { return reinterpret_cast<quint8*>(Block.get() + Capacity); }
    quint8* plain() const { return reinterpret_cast<quint8*>(Block.get()); }
    // The run that holds `index`, and where a run ends.
    std::size_t runAt(std::size_t index) const;
    std::size_t runEnd(std::size_t run) const;

    void spliceRuns(std::size_t first, std::span<const quint8> states);
    void reserveRuns(std::size_t runs);
    void makePlain();
    // Merges neighbouring runs of one state, after states were changed in place.
    void joinEqualRuns();

    std::unique_ptr<quint16[]> Block; // none while empty
    quint32 Size = 0;
    quint32 Count = 0;    // runs, or PlainMark
    quint32 Capacity = 0; // runs the block has room for
};
