/*
 * Converts between Windows-1252 bytes and UTF-16 text. Bytes 0x00–0x7F and 0xA0–0xFF map to the
 * same code point, and bytes 0x80–0x9F go through HighBlock. Encoding searches that 32-slot table
 * in reverse. Because the undefined slots map to C1 controls, decoding and then encoding any bytes
 * gives the same bytes back.
 */
#include "common/Cp1252.h"

namespace {

// The 0x80-0x9F block; the five undefined slots map to the C1 control of the
// same value, as the system converters do.
constexpr char16_t HighBlock[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Returns the byte value, or -1 when the code page has no byte for u. The search is linear: a
// match at table index i gives byte 0x80 + i, so index 5 gives 0x85.
int encodeChar(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (HighBlock[i] == u)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

QString decodeCp1252(QByteArrayView bytes) {
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Each byte becomes exactly one UTF-16 unit, so the output is as long as the input; byte
        // 0x85, for example, reads HighBlock[5].
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? HighBlock[b - 0x80] : char16_t(b));
    }
    return out;
}

QByteArray encodeCp1252(QStringView text, bool* lossy) {
    QByteArray out;
    out.reserve(text.size());
    bool lost = false;
    for (const QChar c : text) {
        const int b = encodeChar(c.unicode());
        lost = lost || b < 0;
        out.append(char(b < 0 ? '?' : b));
    }
    // A null `lossy` is allowed, and the flag is then just dropped.
    if (lossy)
        *lossy = lost;
    return out;
}
