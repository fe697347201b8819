#include "editor/library/IconResampler.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <vector>

namespace {

struct Px {
    int r, g, b, a;
    bool operator==(const Px&) const = default;
};

void PrintTo(const Px& p, std::ostream* os) {
    *os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

QImage makeImage(int w, int h, const std::function<Px(int, int)>& at) {
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Px p = at(x, y);
            img.setPixel(x, y, qRgba(p.r, p.g, p.b, p.a));
        }
    return img;
}

QImage fromPixels(int w, int h, const std::vector<Px>& pixels) {
    return makeImage(w, h, [&](int x, int y) { return pixels[size_t(y * w + x)]; });
}

Px pixelAt(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
}

struct SmallCase {
    const char* name;
    int w, h;
    std::vector<Px> source;
    Px expected;
};

} // namespace

// Each source collapses to one pixel: first each row is averaged across the
// columns (and truncated to bytes), then those row results down the rows.
TEST(IconResampler, SmallSourcesToOnePixel) {
    const SmallCase cases[] = {
        // 255 * 255 / 510 = 127.5, truncated.
        {"red and blue", 2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}}, {127, 0, 127, 255}},
        // The colour sum is weighted by alpha, so black adds nothing;
        // alpha 255 / 2 = 127.5 -> 127.
        {"white and transparent black", 2, 1, {{255, 255, 255, 255}, {0, 0, 0, 0}}, {255, 255, 255, 127}},
        // No alpha at all: the plain average of the colours, alpha 0.
        {"fully transparent", 2, 1, {{10, 20, 30, 0}, {21, 40, 61, 0}}, {15, 30, 45, 0}},
        // Rows truncate before the column average: red rows give 1 and 2,
        // then 1.5 -> 1 (the exact mean would be 2).
        {"two-stage truncation",
         2,
         2,
         {{1, 10, 200, 255}, {2, 30, 100, 255}, {2, 11, 50, 255}, {3, 41, 0, 255}},
         {1, 23, 87, 255}},
        // Alpha-weighted: (255*100 + 51*200) / (255 + 51) = 116.6 -> 116;
        // alpha (255 + 51) / 2 = 153.
        {"partly transparent", 2, 1, {{100, 0, 0, 255}, {200, 0, 0, 51}}, {116, 0, 0, 153}},
    };
    for (const auto& c : cases) {
        const QImage out = resampleIcon(fromPixels(c.w, c.h, c.source), 1, 1);
        ASSERT_EQ(out.size(), QSize(1, 1)) << c.name;
        EXPECT_EQ(pixelAt(out, 0, 0), c.expected) << c.name;
    }
}

// Halving gives every result pixel a 2 x 2 block with weight 1 per pixel.
TEST(IconResampler, HalvingAveragesBlocks) {
    auto at = [](int x, int y) {
        return Px{(3 * x + 5 * y) % 256, (x * y) % 256, ((x ^ y) * 4) % 256, 255};
    };
    const QImage out = resampleIcon(makeImage(48, 48, at), 24, 24);
    ASSERT_EQ(out.size(), QSize(24, 24));
    EXPECT_EQ(out.format(), QImage::Format_ARGB32);
    auto half = [](int a, int b) {
        return (a + b) / 2;
    };
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const Px p00 = at(2 * x, 2 * y), p10 = at(2 * x + 1, 2 * y);
            const Px p01 = at(2 * x, 2 * y + 1), p11 = at(2 * x + 1, 2 * y + 1);
            const Px want{half(half(p00.r, p10.r), half(p01.r, p11.r)),
                          half(half(p00.g, p10.g), half(p01.g, p11.g)),
                          half(half(p00.b, p10.b), half(p01.b, p11.b)), 255};
            ASSERT_EQ(pixelAt(out, x, y), want) << x << "," << y;
        }
}

// 16 -> 24: spans of two thirds of a pixel. The weights 0.6666667 and
// 0.6666666 stored as floats leave some sums a hair short of the whole value,
// and truncation then drops them by one. Float-only arithmetic gets other
// pixels wrong, so this pins the mixed precision.
TEST(IconResampler, UpscaleTruncatesSingleFloatShortfalls) {
    const QImage out = resampleIcon(makeImage(16, 16,
                                              [](int, int) {
                                                  return Px{200, 100, 50, 255};
                                              }),
                                    24, 24);
    ASSERT_EQ(out.size(), QSize(24, 24));
    // '.' = 200,100,50,255   'L' = 199,99,49,254   'a' = 200,100,50,254
    auto code = [](const Px& p) {
        if (p == Px{200, 100, 50, 255})
            return '.';
        if (p == Px{199, 99, 49, 254})
            return 'L';
        if (p == Px{200, 100, 50, 254})
            return 'a';
        return '?';
    };
    auto row = [&](int y) {
        std::string s;
        for (int x = 0; x < 24; ++x)
            s += code(pixelAt(out, x, y));
        return s;
    };
    const char* const expected[24] = {
        "..L.L.L.LL.L.L..L..L..L.", "..a.a.a.aa.a.a..a..a..a.", "aaaaaaaaaaaaaaaaaaaaaaaa",
        "..L.L.L.LL.L.L..L..L..L.", "aaaaaaaaaaaaaaaaaaaaaaaa", "..L.L.L.LL.L.L..L..L..L.",
        "aaaaaaaaaaaaaaaaaaaaaaaa", "..L.L.L.LL.L.L..L..L..L.", "aaaaaaaaaaaaaaaaaaaaaaaa",
        "aaaaaaaaaaaaaaaaaaaaaaaa", "..L.L.L.LL.L.L..L..L..L.", "aaaaaaaaaaaaaaaaaaaaaaaa",
        "..L.L.L.LL.L.L..L..L..L.", "aaaaaaaaaaaaaaaaaaaaaaaa", "..L.L.L.LL.L.L..L..L..L.",
        "..L.L.L.LL.L.L..L..L..L.", "aaaaaaaaaaaaaaaaaaaaaaaa", "..L.L.L.LL.L.L..L..L..L.",
        "..L.L.L.LL.L.L..L..L..L.", "aaaaaaaaaaaaaaaaaaaaaaaa", "..L.L.L.LL.L.L..L..L..L.",
        "..L.L.L.LL.L.L..L..L..L.", "aaaaaaaaaaaaaaaaaaaaaaaa", "..L.L.L.LL.L.L..L..L..L.",
    };
    for (int y = 0; y < 24; ++y)
        EXPECT_EQ(row(y), expected[y]) << "row " << y;
}

// 24 / 59 stored as a float makes the last span end at 59.0000038: the sliver
// past the image is read from column 58, never from column 59.
TEST(IconResampler, LastSpanPastTheEdgeReadsTheLastColumn) {
    const QImage src = makeImage(59, 1, [](int x, int) { return Px{4 * x, 255 - 4 * x, 7, 255}; });
    const QImage out = resampleIcon(src, 24, 1);
    // Columns 56 (weight 0.458), 57, 58 and the sliver of 58 again:
    // red (224*0.458 + 228 + 232 + 232*0.0000038) / 2.458 = 228.8 -> 228.
    EXPECT_EQ(pixelAt(out, 23, 0), (Px{228, 26, 6, 255}));
    EXPECT_EQ(pixelAt(out, 0, 0), (Px{3, 251, 6, 255}));
}

TEST(IconResampler, SourceWithoutAlphaIsOpaque) {
    QImage rgb(4, 4, QImage::Format_RGB32);
    rgb.fill(QColor(10, 20, 30));
    const QImage out = resampleIcon(rgb, 2, 2);
    EXPECT_EQ(pixelAt(out, 1, 1), (Px{10, 20, 30, 255}));
}

TEST(IconResampler, DegenerateInputs) {
    EXPECT_TRUE(resampleIcon(QImage(4, 4, QImage::Format_ARGB32), 0, 24).isNull());
    const QImage fromNull = resampleIcon(QImage(), 24, 24);
    ASSERT_EQ(fromNull.size(), QSize(24, 24));
    EXPECT_EQ(pixelAt(fromNull, 5, 5), (Px{0, 0, 0, 0}));
}

TEST(IconResampler, ClampByteTruncates) {
    EXPECT_EQ(ClampByte(-3.5f), 0);
    EXPECT_EQ(ClampByte(0.99f), 0);
    EXPECT_EQ(ClampByte(127.999f), 127);
    EXPECT_EQ(ClampByte(254.99998f), 254);
    EXPECT_EQ(ClampByte(255.0f), 255);
    EXPECT_EQ(ClampByte(1e9f), 255);
}
