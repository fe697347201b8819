#include "editor/project/ByteState.h"
#include "editor/project/ByteStateRuns.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The room the states may take beyond their own bytes: the block is held in
// 16-bit words.
constexpr std::size_t Slack = 1;

// A run takes three bytes: where it starts, and its state.
constexpr std::size_t SixRuns = 6 * 3;

// The states of a device as the definition lays them out: the header's
// kinds, the definition's bytes, some of the user's, the rest unset: six runs
// in `size` >= 60 bytes.
Bytes deviceShaped(std::size_t size) {
    Bytes states;
    for (const auto& [end, state] : {std::pair{std::size_t(6), ByteState::DeviceId},
                                     {9, ByteState::Address},
                                     {20, ByteState::Definition},
                                     {30, ByteState::UserData},
                                     {size / 2, ByteState::Definition},
                                     {size, ByteState::Unset}})
        states.resize(end, state);
    return states;
}

Bytes alternating(std::size_t size, quint8 a, quint8 b) {
    Bytes states(size);
    for (std::size_t i = 0; i < size; ++i)
        states[i] = i % 2 ? b : a;
    return states;
}

void expectHolds(const ByteStateRuns& runs, const Bytes& model) {
    ASSERT_EQ(runs.size(), model.size());
    EXPECT_EQ(runs.toBytes(), model);
    for (std::size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(runs[i], model[i]) << "byte " << i;
    EXPECT_LE(runs.heapBytes(), model.size() + Slack);
    // However it came about, the same states compare equal to them made at once.
    EXPECT_EQ(runs, ByteStateRuns(model));
}

TEST(ByteStateRuns, EmptyHoldsNoBlock) {
    const ByteStateRuns runs;
    EXPECT_EQ(runs.size(), 0u);
    EXPECT_EQ(runs.heapBytes(), 0u);
    EXPECT_EQ(runs, ByteStateRuns(Bytes{}));
}

TEST(ByteStateRuns, AnyValuesRoundTrip) {
    Bytes values;
    for (int repeat = 1; repeat <= 3; ++repeat) {
        for (int v = 0; v < 256; ++v)
            values.insert(values.end(), std::size_t(repeat), quint8(v));
    }
    for (const Bytes& states : {values, Bytes{0xFF}, Bytes{0x7F, 0x80}, Bytes(70000, 0x85)}) {
        const ByteStateRuns runs(states);
        expectHolds(runs, states);
        Bytes written(states.size() + 2, 0xEE);
        runs.copyTo(written);
        EXPECT_EQ(Bytes(written.begin(), written.end() - 2), states);
        EXPECT_EQ(written.back(), 0xEE) << "nothing past the states";
    }
}

TEST(ByteStateRuns, DeviceShapedStatesTakeLittleRoom) {
    const Bytes states = deviceShaped(262);
    ByteStateRuns runs(states);
    expectHolds(runs, states);
    EXPECT_FALSE(runs.isPlain());
    EXPECT_LE(runs.heapBytes(), SixRuns);
    // Programmed: the in-sync bit over the written range.
    Bytes programmed = states;
    for (std::size_t i = 6; i < 131; ++i)
        programmed[i] |= ByteState::InSync;
    runs.setRange(6, std::span(programmed).subspan(6, 125));
    expectHolds(runs, programmed);
    EXPECT_LE(runs.heapBytes(), SixRuns);
}

TEST(ByteStateRuns, DenseStatesAreHeldPlainlyAndBackWhenAssigned) {
    const Bytes dense = alternating(1024, ByteState::Definition, ByteState::Definition | ByteState::InSync);
    ByteStateRuns runs(dense);
    EXPECT_TRUE(runs.isPlain());
    expectHolds(runs, dense);

    // Clearing the bit leaves one run.
    runs.clearInSync();
    EXPECT_FALSE(runs.isPlain());
    expectHolds(runs, Bytes(1024, ByteState::Definition));

    // Split byte by byte, the runs turn plain before they outgrow the bytes.
    Bytes model(1024, ByteState::Definition);
    for (std::size_t i = 0; i < model.size(); i += 2) {
        model[i] = ByteState::UserData;
        runs.set(i, ByteState::UserData);
        ASSERT_LE(runs.heapBytes(), model.size() + Slack) << "after byte " << i;
    }
    EXPECT_TRUE(runs.isPlain());
    expectHolds(runs, model);
    runs.assign(deviceShaped(1024));
    EXPECT_FALSE(runs.isPlain());
    EXPECT_LE(runs.heapBytes(), SixRuns);
}

// Random changes, each checked against plain bytes. States from a few values
// make runs that split and join; now and then any byte value.
TEST(ByteStateRuns, RandomChangesMatchPlainBytes) {
    std::mt19937 random(20240611);
    const quint8 palette[] = {ByteState::Unset,
                              ByteState::UserData,
                              ByteState::Definition,
                              ByteState::DeviceId,
                              ByteState::Address,
                              ByteState::Definition | ByteState::InSync,
                              ByteState::UserData | ByteState::InSync};
    auto state = [&] {
        return random() % 8 == 0 ? quint8(random()) : palette[random() % std::size(palette)];
    };
    auto below = [&](std::size_t n) {
        return std::size_t(random() % n);
    };
    for (const std::size_t size : {1u, 2u, 3u, 7u, 48u, 262u, 1024u, 65536u, 65537u}) {
        SCOPED_TRACE(size);
        Bytes model = deviceShaped(std::max<std::size_t>(size, 60));
        model.resize(size);
        ByteStateRuns runs(model);
        for (int step = 0; step < 300; ++step) {
            switch (below(6)) {
            case 0:
            case 1: {
                const std::size_t i = below(size);
                model[i] = state();
                runs.set(i, model[i]);
                break;
            }
            case 2:
            case 3: {
                // A range of a few runs.
                const std::size_t first = below(size);
                Bytes given(1 + below(std::min<std::size_t>(size - first, 64)));
                for (std::size_t k = 0; k < given.size(); k += 1 + below(8))
                    std::fill(given.begin() + std::ptrdiff_t(k), given.end(), state());
                std::copy(given.begin(), given.end(), model.begin() + std::ptrdiff_t(first));
                runs.setRange(first, given);
                break;
            }
            case 4:
                for (quint8& s : model)
                    s &= ByteState::KindMask;
                runs.clearInSync();
                break;
            default:
                model = below(2) ? deviceShaped(std::max<std::size_t>(size, 60))
                                 : alternating(size, state(), state());
                model.resize(size);
                runs.assign(model);
                break;
            }
            ASSERT_NO_FATAL_FAILURE(expectHolds(runs, model)) << "step " << step;
            if (step % 50 == 0) {
                const ByteStateRuns copied = runs;
                ASSERT_EQ(copied, runs);
                EXPECT_LE(copied.heapBytes(), runs.heapBytes());
            }
        }
    }
}

TEST(ByteStateRuns, EqualityComparesStatesWhateverTheForm) {
    const Bytes shaped = deviceShaped(60);
    ByteStateRuns plain(alternating(60, ByteState::UserData, ByteState::Definition));
    ASSERT_TRUE(plain.isPlain());
    plain.setRange(1, std::span(shaped).subspan(1, 58));
    plain.set(0, shaped.front());
    plain.set(59, shaped.back());
    ASSERT_TRUE(plain.isPlain());
    EXPECT_EQ(plain, ByteStateRuns(shaped));
    plain.set(30, ByteState::Address);
    EXPECT_FALSE(plain == ByteStateRuns(shaped));
    EXPECT_FALSE(ByteStateRuns(shaped) == ByteStateRuns(Bytes(shaped.begin(), shaped.end() - 1)));
}

TEST(ByteStateRuns, MovedFromIsEmpty) {
    ByteStateRuns from(deviceShaped(100));
    const ByteStateRuns to(std::move(from));
    EXPECT_EQ(to.toBytes(), deviceShaped(100));
    EXPECT_EQ(from.size(), 0u); // NOLINT(bugprone-use-after-move): it is left empty, not unspecified
    EXPECT_EQ(from.heapBytes(), 0u);
}

} // namespace
