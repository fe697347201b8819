/*
 * Implements copying, moving and resizing for ShortBytes. Every change of size goes through
 * reshape, which moves the kept bytes between the inline room and a heap block of the exact size.
 * After that, assign, resize and copyFrom only fill in the bytes.
 */
#include "common/ShortBytes.h"

#include <algorithm>
#include <stdexcept>

ShortBytes& ShortBytes::operator=(const ShortBytes& other) {
    if (this != &other)
        copyFrom(other);
    return *this;
}

ShortBytes& ShortBytes::operator=(ShortBytes&& other) noexcept {
    if (this != &other) {
        // release has to come before take, because take overwrites Room, and on the heap Room
        // holds the only copy of the old block's address.
        release();
        take(other);
    }
    return *this;
}

void ShortBytes::assign(size_type count, quint8 value) {
    reshape(count);
    std::fill_n(data(), count, value);
}

void ShortBytes::resize(size_type count) {
    const size_type kept = Size;
    reshape(count);
    if (count > kept)
        std::fill_n(data() + kept, count - kept, quint8(0));
}

void ShortBytes::copyFrom(std::span<const quint8> bytes) {
    reshape(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data());
}

void ShortBytes::reshape(size_type count) {
    if (count > max_size())
        throw std::length_error("ShortBytes: more bytes than it can count");
    if (count == Size)
        return;
    const size_type kept = std::min(count, size_type(Size));
    // A heap list that changes size also gets a new block of exact size. For example, going from
    // 30 to 40 bytes copies the 30 bytes into a new 40-byte block and then frees the old one.
    if (count > InlineCapacity) {
        // Made before the old block goes, so a failed allocation leaves it whole.
        quint8* block = new quint8[count];
        std::copy_n(data(), kept, block);
        release();
        setHeap(block);
    } else if (onHeap()) {
        // The block's address is read out before Room is overwritten with the kept bytes, which
        // would erase it.
        quint8* block = heap();
        std::copy_n(block, kept, Room);
        delete[] block;
    }
    // Size is set last, because onHeap and data() go by the old size until then, and the copies
    // above depend on that.
    Size = quint16(count);
}

void ShortBytes::release() noexcept {
    if (onHeap())
        delete[] heap();
}
