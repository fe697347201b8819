#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// One to `maxDigits` (at most 8) hex digits of either case as a number;
// nothing when the text is anything else (blanks, signs and prefixes are not hex).
inline std::optional<quint32> hexNumber(QStringView text, int maxDigits = 8) {
    if (text.isEmpty() || text.size() > maxDigits || maxDigits > 8)
        return std::nullopt;
    quint32 value = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        quint32 digit = 0;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else
            return std::nullopt;
        value = value << 4 | digit;
    }
    return value;
}

// Two hex digits of either case as a number; -1 when the text is not
// exactly that.
inline int hexPairValue(QStringView pair) {
    const std::optional<quint32> value = pair.size() == 2 ? hexNumber(pair, 2) : std::nullopt;
    return value ? int(*value) : -1;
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
