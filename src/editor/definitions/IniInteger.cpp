#include "editor/definitions/IniInteger.h"

#include <QRegularExpression>

#include <cstdint>
#include <limits>

int hexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

int strToIntDef(QStringView text, int def) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= n)
        return def;

    bool hex = false;
    if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X') {
        hex = true;
        ++i;
    } else if (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }

    if (hex) {
        const qsizetype digits = n - i;
        if (digits < 1 || digits > 8)
            return def;
        std::uint32_t value = 0;
        for (; i < n; ++i) {
            const int d = hexDigitValue(text[i]);
            if (d < 0)
                return def;
            value = (value << 4) | std::uint32_t(d);
        }
        // Eight hex digits may give a negative value: the bits are taken as they are.
        const auto result = static_cast<std::int32_t>(value);
        return negative ? static_cast<int>(0u - value) : result;
    }

    std::int64_t value = 0;
    const std::int64_t limit = negative ? -std::int64_t(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    if (i >= n)
        return def;
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return def;
        value = value * 10 + (u - '0');
        if (value > limit)
            return def;
    }
    return static_cast<int>(negative ? -value : value);
}

int iniStrToIntDef(QStringView text, int def) {
    // The conversion reads a leading "0x" exactly as the "$" that replaces
    // it, so the step needs no copy of the text.
    return strToIntDef(text, def);
}

std::optional<qint64> readInteger(const QString& text) {
    // The integer rule returns its default only on failure: two defaults tell.
    const int a = strToIntDef(text, 0);
    if (a == strToIntDef(text, 1))
        return a;
    static const QRegularExpression digits(QStringLiteral("^ *\\+?(\\d{1,18})$"));
    const auto m = digits.match(text);
    if (m.hasMatch())
        return m.captured(1).toLongLong();
    return std::nullopt;
}
