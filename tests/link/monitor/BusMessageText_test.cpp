/*
 * Checks that kindOf sorts command codes into commands, broadcasts and responses, using the edges
 * 09/0A, 13/14 and 7F/80 as the cases.
 */
#include "link/monitor/BusMessageText.h"

#include <gtest/gtest.h>

namespace {

TEST(BusMessageText, KindsByCommandCode) {
    using K = BusMessageText::Kind;
    const std::pair<quint8, K> cases[] = {{0x00, K::Command},   {0x09, K::Command},  {0x0A, K::Broadcast},
                                          {0x13, K::Broadcast}, {0x14, K::Command},  {0x7F, K::Command},
                                          {0x80, K::Response},  {0x8A, K::Response}, {0xFF, K::Response}};
    for (const auto& [code, kind] : cases)
        EXPECT_EQ(BusMessageText::kindOf(code), kind) << int(code);
}

} // namespace
