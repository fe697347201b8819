/*
 * Checks ShortBytes against a plain Bytes model. ShortBytes keeps up to InlineCapacity bytes
 * inside the object itself and larger contents elsewhere. Every test builds both from the same
 * pattern, does the same step to each, and compares them through expectHolds. That comparison
 * covers size, contents and iterators, and also where the bytes sit. The sizes tried straddle the
 * inline bound, so each construction, resize, assignment, copy and move crosses between the two
 * ways of holding bytes in both directions.
 */
#include "common/ShortBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::size_t Inline = ShortBytes::InlineCapacity;

// Around the inline bound, and the most events a definition may have.
const std::size_t Sizes[] = {0, 1, Inline - 1, Inline, Inline + 1, 256};

// Bytes that differ from place to place and from size to size.
Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = quint8(i * 7 + size);
    return bytes;
}

bool heldInside(const ShortBytes& held) {
    // The data lies within the object's own bytes only when it is held inline.
    const auto* object = reinterpret_cast<const quint8*>(&held);
    return held.data() >= object && held.data() < object + sizeof held;
}

void expectHolds(const ShortBytes& held, const Bytes& model) {
    ASSERT_EQ(held.size(), model.size());
    EXPECT_EQ(held.empty(), model.empty());
    EXPECT_EQ(held.begin(), held.data());
    EXPECT_TRUE(std::equal(held.begin(), held.end(), model.begin(), model.end()));
    for (std::size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(held[i], model[i]) << "byte " << i;
    // Inline storage is required for every size up to Inline and forbidden above it.
    EXPECT_EQ(heldInside(held), model.size() <= Inline) << model.size() << " bytes";
}

TEST(ShortBytes, HoldsWhatItIsMadeFrom) {
    expectHolds(ShortBytes(), {});
    expectHolds(ShortBytes{0, 1, 2}, {0, 1, 2});
    for (const std::size_t size : Sizes) {
        const Bytes model = pattern(size);
        expectHolds(ShortBytes(model), model);
        expectHolds(ShortBytes(std::span<const quint8>(model)), model);
    }
}

TEST(ShortBytes, ResizeAssignAndWritesFollowAVector) {
    for (const std::size_t from : Sizes) {
        for (const std::size_t to : Sizes) {
            SCOPED_TRACE(testing::Message() << from << " to " << to);
            Bytes model = pattern(from);
            ShortBytes held(model);
            // Every from and to pair is tried, so resizing crosses the inline bound both up and
            // down.
            held.resize(to);
            model.resize(to);
            expectHolds(held, model);

            held.assign(from, 0xA5);
            model.assign(from, 0xA5);
            expectHolds(held, model);

            // Writes through an element and through the iterators, as the
            // device factory copies a source device's entries.
            const Bytes written = pattern(from + 1);
            std::copy_n(written.begin(), from, held.begin());
            std::copy_n(written.begin(), from, model.begin());
            if (from > 0) {
                held[from - 1] = 0x3C;
                model[from - 1] = 0x3C;
            }
            expectHolds(held, model);
        }
    }
}

TEST(ShortBytes, CopiesAndMovesAreWholeAndApart) {
    for (const std::size_t a : Sizes) {
        for (const std::size_t b : Sizes) {
            SCOPED_TRACE(testing::Message() << a << " onto " << b);
            const Bytes model = pattern(a);
            const ShortBytes source(model);

            ShortBytes copy(source);
            ShortBytes assigned(pattern(b));
            assigned = source;
            for (ShortBytes* made : {&copy, &assigned}) {
                expectHolds(*made, model);
                if (a > 0)
                    (*made)[0] ^= 0xFF; // a copy's bytes are its own
            }
            expectHolds(source, model);

            ShortBytes from(source);
            ShortBytes moved(std::move(from));
            expectHolds(moved, model);
            // A moved-from ShortBytes must be empty, whichever way it held its bytes.
            expectHolds(from, {}); // left empty
            ShortBytes movedOnto(pattern(b));
            movedOnto = std::move(moved);
            expectHolds(movedOnto, model);
            expectHolds(moved, {});
        }
    }
}

TEST(ShortBytes, AssignedToItselfKeepsItsBytes) {
    for (const std::size_t size : Sizes) {
        const Bytes model = pattern(size);
        ShortBytes held(model);
        ShortBytes& same = held;
        // Assigning to itself, by copy and then by move, must keep every byte, inline or not.
        held = same;
        expectHolds(held, model);
        held = std::move(same);
        expectHolds(held, model);
    }
}

TEST(ShortBytes, EqualWhenTheBytesAre) {
    for (const std::size_t a : Sizes) {
        for (const std::size_t b : Sizes) {
            const Bytes first = pattern(a);
            const Bytes second = pattern(b);
            EXPECT_EQ(ShortBytes(first) == ShortBytes(second), first == second) << a << " and " << b;
            // Comparison with a plain Bytes must agree with comparing two ShortBytes.
            EXPECT_EQ(ShortBytes(first) == second, first == second) << a << " and " << b;
        }
        if (a == 0)
            continue;
        Bytes changed = pattern(a);
        changed.back() ^= 1;
        EXPECT_NE(ShortBytes(pattern(a)), ShortBytes(changed)) << "last byte of " << a;
    }
    // A longer list that starts with a shorter one's bytes.
    const Bytes longer = pattern(Inline + 1);
    // Inline + 1 against Inline bytes: the same start, but held two different ways.
    EXPECT_NE(ShortBytes(longer), ShortBytes(Bytes(longer.begin(), longer.end() - 1)));
}

TEST(ShortBytes, RefusesMoreThanItCountsAndKeepsItsBytes) {
    for (const std::size_t size : {std::size_t(3), std::size_t(256)}) {
        const Bytes model = pattern(size);
        ShortBytes held(model);
        // Asking for more than max_size throws length_error and leaves the bytes as they were;
        // max_size itself is allowed.
        EXPECT_THROW(held.resize(ShortBytes::max_size() + 1), std::length_error);
        EXPECT_THROW(held.assign(ShortBytes::max_size() + 1, 0), std::length_error);
        expectHolds(held, model);
    }
    ShortBytes largest;
    largest.resize(ShortBytes::max_size());
    EXPECT_EQ(largest.size(), ShortBytes::max_size());
}

} // namespace
