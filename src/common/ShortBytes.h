#pragma once

#include "common/Bytes.h"

#include <QtGlobal>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <span>

// A short byte list held inside the object itself, in the room a vector's
// three pointers take: a project keeps such lists per device (one byte per
// event of its definition, rarely more than eight), and a heap block for
// each would cost more than its bytes. A longer list lives in one heap block
// of its exact size.
class ShortBytes {
public:
    using value_type = quint8;
    using size_type = std::size_t;
    using iterator = quint8*;
    using const_iterator = const quint8*;

    static constexpr size_type InlineCapacity = 22;

    ShortBytes() noexcept = default;
    ShortBytes(std::span<const quint8> bytes) { copyFrom(bytes); }
    ShortBytes(const Bytes& bytes) { copyFrom(bytes); }
    ShortBytes(std::initializer_list<quint8> bytes) { copyFrom({bytes.begin(), bytes.size()}); }
    ShortBytes(const ShortBytes& other) { copyFrom(other); }
    ShortBytes(ShortBytes&& other) noexcept { take(other); }
    ShortBytes& operator=(const ShortBytes& other);
    ShortBytes& operator=(ShortBytes&& other) noexcept;
    ~ShortBytes() { release(); }

    // The most bytes it counts (in 16 bits); more is refused with
    // std::length_error. Events, its longest use, stop at 256.
    static constexpr size_type max_size() { return 0xFFFF; }
    size_type size() const { return Size; }
    bool empty() const { return Size == 0; }

    quint8* data() { return onHeap() ? heap() : Room; }
    const quint8* data() const { return onHeap() ? heap() : Room; }
    iterator begin() { return data(); }
    iterator end() { return data() + Size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + Size; }

    // `index` < size().
    quint8& operator[](size_type index) {
        Q_ASSERT(index < Size);
        return data()[index];
    }
    const quint8& operator[](size_type index) const {
        Q_ASSERT(index < Size);
        return data()[index];
    }

    void assign(size_type count, quint8 value);
    // Bytes added at the end are 0.
    void resize(size_type count);

    friend bool operator==(const ShortBytes& a, const ShortBytes& b) {
        return a.Size == b.Size && std::memcmp(a.data(), b.data(), a.Size) == 0;
    }

private:
    bool onHeap() const { return Size > InlineCapacity; }
    // On the heap, Room's first bytes hold the block's address.
    quint8* heap() const {
        quint8* block = nullptr;
        std::memcpy(&block, Room, sizeof block);
        return block;
    }
    void setHeap(quint8* block) { std::memcpy(Room, &block, sizeof block); }
    void copyFrom(std::span<const quint8> bytes);
    // Makes room for `count` bytes, keeping those that stay; the new bytes
    // are left unset.
    void reshape(size_type count);
    void release() noexcept;
    // Takes what `other` holds; `other` is left empty. This one holds nothing.
    void take(ShortBytes& other) noexcept {
        std::memcpy(Room, other.Room, sizeof Room);
        Size = other.Size;
        other.Size = 0;
    }

    alignas(void*) quint8 Room[InlineCapacity] = {};
    quint16 Size = 0;
};

static_assert(sizeof(ShortBytes) == 24, "as small as the vector it stands in for");
static_assert(sizeof(void*) <= ShortBytes::InlineCapacity);
