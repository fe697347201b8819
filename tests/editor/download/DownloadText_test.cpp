/*
 * Checks the exact text that download causes give for a duration and for a byte count.
 */
#include "editor/download/DownloadText.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// How the download's causes name a time and a size.
TEST(DownloadText, DurationsAndSizes) {
    const struct {
        std::chrono::milliseconds duration;
        const char* text;
    } durations[] = {{300ms, "300 ms"}, {1s, "1 s"},   {1500ms, "1.5 s"}, {25s, "25 s"},
                     {60s, "1 min"},    {90s, "90 s"}, {10min, "10 min"}};
    // The table expects minutes only for whole minutes: 60 s prints as 1 min, but 90 s stays 90 s.
    for (const auto& d : durations)
        EXPECT_EQ(durationText(d.duration), QLatin1String(d.text)) << d.text;
    // Sizes count in steps of 1024: 256 * 1024 * 1024 bytes gives 256 MB, and 64 * 1024 gives 64
    // KB.
    EXPECT_EQ(sizeText(256 * 1024 * 1024), QStringLiteral("256 MB"));
    EXPECT_EQ(sizeText(64 * 1024), QStringLiteral("64 KB"));
}
