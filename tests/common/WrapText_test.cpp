#include "common/WrapText.h"

#include <gtest/gtest.h>

namespace {

// Ten pixels per character.
int tenEach(const QString& line) {
    return int(line.size()) * 10;
}

TEST(WrapText, BreaksAfterTheLastBlankAndCutsLongWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"short", "short"},
        {"one two three", "one \r\ntwo \r\nthree"}, // 50 px a line; the blank stays on its line
        {"abcdefghij", "abcdef\r\nghij"},           // no blank: cut after the overflowing character
        {"aaaa bbbbbbbbb", "aaaa \r\nbbbbbb\r\nbbb"},
        {"abcde f", "abcde \r\nf"}}; // the blank overflows: nothing carried
    for (const auto& [text, wrapped] : cases)
        EXPECT_EQ(WrapText(QString::fromUtf8(text), 50, tenEach), QString::fromUtf8(wrapped)) << text;
}

} // namespace
