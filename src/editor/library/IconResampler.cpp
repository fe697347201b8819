#include "editor/library/IconResampler.h"

#include <algorithm>
#include <array>
#include <cmath>

// The file is compiled with -ffp-contract=off: a fused multiply-add would
// skip a rounding step and change the result.

namespace {

// Intermediate precision: a 64-bit significand (x87 extended on x86).
using Extended = long double;

// Above 2^24 a float cannot hold every integer position, and the span walk
// would stop advancing.
constexpr int MaxSourceSide = 1 << 24;

struct Quad {
    quint8 r = 0, g = 0, b = 0, a = 0;
};

// Reads source pixels; the current row's scan line is fetched only when the
// row changes.
class PixelReader {
public:
    explicit PixelReader(const QImage& image)
        : Image(image) {}

    Quad at(int column, int row) {
        column = std::min(column, Image.width() - 1);
        row = std::min(row, Image.height() - 1);
        if (row != Row) {
            Line = reinterpret_cast<const QRgb*>(Image.constScanLine(row));
            Row = row;
        }
        const QRgb p = Line[column];
        return {quint8(qRed(p)), quint8(qGreen(p)), quint8(qBlue(p)), quint8(qAlpha(p))};
    }

private:
    const QImage& Image;
    const QRgb* Line = nullptr;
    int Row = -1;
};

// The alpha-weighted average of the samples over [start, end); sampleAt(i)
// gives the sample of whole position i. Each sample's weight is the part of
// its unit cell that the span covers.
template <typename SampleAt> Quad spanAverage(float start, float end, SampleAt sampleAt) {
    if (start == end)
        return sampleAt(int(start));

    float pos = start;
    float sa = 0, sw = 0;
    std::array<float, 3> weighted{}; // alpha-weighted colour sums
    std::array<float, 3> plain{};    // unweighted colour sums
    while (pos != end) {
        const Quad c = sampleAt(int(pos));
        const Extended whole = std::trunc(Extended(pos));
        float w;
        if (whole + 1 > Extended(end)) {
            w = float(Extended(end) - Extended(pos));
            pos = end;
        } else {
            w = float(Extended(1) - (Extended(pos) - whole));
            pos = float(whole + 1);
        }
        const std::array<int, 3> colour{c.r, c.g, c.b};
        sa = float(Extended(sa) + Extended(c.a) * Extended(w));
        for (int i = 0; i < 3; ++i) {
            weighted[i] =
                float(Extended(weighted[i]) + Extended(c.a * colour[i]) * Extended(w) / Extended(255));
            plain[i] = float(Extended(plain[i]) + Extended(colour[i]) * Extended(w));
        }
        sw = float(Extended(sw) + Extended(w));
    }

    std::array<quint8, 3> out{};
    quint8 alpha = 0;
    if (sa == 0) {
        for (int i = 0; i < 3; ++i)
            out[i] = ClampByte(float(Extended(plain[i]) / Extended(sw)));
    } else {
        for (int i = 0; i < 3; ++i)
            out[i] = ClampByte(float(Extended(weighted[i]) * Extended(255) / Extended(sa)));
        alpha = ClampByte(float(Extended(sa) / (Extended(end) - Extended(start))));
    }
    return {out[0], out[1], out[2], alpha};
}

} // namespace

quint8 ClampByte(float v) {
    if (v <= 0)
        return 0;
    if (v >= 255)
        return 255;
    return quint8(v);
}

QImage resampleIcon(const QImage& source, int newWidth, int newHeight) {
    if (newWidth <= 0 || newHeight <= 0)
        return {};
    QImage result(newWidth, newHeight, QImage::Format_ARGB32);
    if (result.isNull())
        return {};
    const int w = source.width();
    const int h = source.height();
    if (source.isNull() || w <= 0 || h <= 0 || w > MaxSourceSide || h > MaxSourceSide) {
        result.fill(Qt::transparent);
        return result;
    }

    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    PixelReader reader(src);

    const float scaleX = float(Extended(newWidth) / Extended(w));
    const float scaleY = float(Extended(newHeight) / Extended(h));
    for (int y = 0; y < newHeight; ++y) {
        const float y1 = float(Extended(y) / Extended(scaleY));
        const float y2 = float(Extended(y + 1) / Extended(scaleY));
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < newWidth; ++x) {
            const float x1 = float(Extended(x) / Extended(scaleX));
            const float x2 = float(Extended(x + 1) / Extended(scaleX));
            const Quad q = spanAverage(y1, y2, [&](int row) {
                return spanAverage(x1, x2, [&](int column) { return reader.at(column, row); });
            });
            line[x] = qRgba(q.r, q.g, q.b, q.a);
        }
    }
    return result;
}
