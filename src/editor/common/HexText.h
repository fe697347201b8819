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

// A byte as two upper-case hex digits.
inline QString hexByte(int value) {
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}
