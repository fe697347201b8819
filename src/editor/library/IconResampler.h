#pragma once

#include <QImage>

// Area-averaging downscale (and upscale) of a device icon. Colours are
// weighted by their alpha so that transparent pixels neither darken nor tint
// the edges of the scaled icon.
//
// The arithmetic is fixed to the bit, so an icon scales to the same pixels on
// every machine and in every build: positions, weights and sums are stored as
// 32-bit floats after every step, while each step itself is formed with a
// 64-bit significand, and results are truncated, never rounded up.
//
// A source without an alpha channel is read as fully opaque. The result is
// a non-premultiplied ARGB32 image of newWidth x newHeight; it is null when
// either size is not positive, and fully transparent when the source is
// empty or too large for single-precision positions.
QImage resampleIcon(const QImage& source, int newWidth, int newHeight);

// 0 for v <= 0, 255 for v >= 255, else v truncated toward zero.
quint8 ClampByte(float v);
