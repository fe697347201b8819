#pragma once

#include <QString>
#include <QStringView>

// Two hex digits of either case as a number; -1 when the text is not
// exactly that (blanks, signs and prefixes are not hex).
inline int hexPairValue(QStringView pair) {
    if (pair.size() != 2)
        return -1;
    int value = 0;
    for (const QChar c : pair) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Two upper-case hex digits; values outside a byte are clamped to 0 or 255,
// so a field never grows beyond its two digits.
inline QString hexByte(int value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const int v = value < 0 ? 0 : value > 255 ? 255 : value;
    const QChar pair[2] = {QLatin1Char(digits[v >> 4]), QLatin1Char(digits[v & 15])};
    return QString(pair, 2);
}

// Two upper-case hex digits per byte of [first, last), no separators.
template <typename It> QString hexBytes(It first, It last) {
    QString text;
    text.reserve(int(last - first) * 2);
    for (auto it = first; it != last; ++it)
        text += hexByte(*it);
    return text;
}
