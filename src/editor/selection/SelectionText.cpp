/*
 * Text rules for the general fields: splitting a node text into name and tag and joining them
 * back, bounding the name edit by NodeTextBound, parsing typed addresses and device ID digits, and
 * encoding a push-button name as record bytes. Every function works only on its arguments and the
 * bound.
 */
#include "editor/selection/SelectionText.h"

#include "common/HexText.h"
#include "editor/project/DeviceItem.h"
#include "editor/project/ProjectTextBounds.h"

#include <algorithm>

namespace SelectionText {

NodeName splitNodeName(const QString& text) {
    // For example, "Kitchen <Input 1>" gives open 8, close 16 and tag "<Input 1>". A "<" with no
    // later ">" means no tag, and the text is returned whole.
    const qsizetype open = text.indexOf(QLatin1Char('<'));
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('>'), open + 1);
    if (close < 0)
        return {text, QString()};
    const QString tag = text.mid(open, close - open + 1);
    QString name = text;
    // The spaced form goes first so that the blank before the tag leaves with it; then the first
    // remaining occurrence is removed, so a tag with no blank before it is dropped too.
    const qsizetype spaced = name.indexOf(QLatin1Char(' ') + tag);
    if (spaced >= 0)
        name.remove(spaced, tag.size() + 1);
    const qsizetype bare = name.indexOf(tag);
    if (bare >= 0)
        name.remove(bare, tag.size());
    return {name, tag};
}

QString joinNodeName(const QString& typedName, const QString& tag) {
    return (typedName.trimmed() + QLatin1Char(' ') + tag).trimmed();
}

int nameLengthLimit(const QString& tag, qsizetype ownLimit) {
    // A tag uses its own size plus one blank, so a 9-character tag leaves NodeTextBound - 10. The
    // clamp keeps the result in 0..NodeTextBound for an over-long tag or a negative own limit.
    const qsizetype room = NodeTextBound - (tag.isEmpty() ? 0 : tag.size() + 1);
    return int(std::clamp<qsizetype>(std::min(ownLimit, room), 0, NodeTextBound));
}

bool isEditableName(const QString& name, const QString& tag) {
    return name.size() + (tag.isEmpty() ? 0 : tag.size() + 1) <= NodeTextBound;
}

QString addressPrefix(const std::vector<int>& parentAddresses) {
    QString prefix;
    for (const int address : parentAddresses)
        prefix += QString::number(address) + QLatin1Char('.');
    return prefix;
}

std::optional<int> parseAddress(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Only digits are allowed after trimming, so a sign or an inner blank refuses the text. The
    // check after each digit stops at the first prefix above 255 ("2560" stops at "256"), so long
    // input cannot overflow.
    int value = 0;
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        if (value > 255)
            return std::nullopt;
    }
    return value;
}

bool addressTooLarge(const QString& text) {
    // Unlike parseAddress, blanks anywhere are skipped. Any other non-digit, and empty text,
    // answer false.
    int value = 0;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - '0');
        if (value > 255)
            return true;
    }
    return false;
}

std::optional<std::array<quint8, 4>> parseDeviceIdDigits(const QString& text) {
    QString digits = text;
    // Only blanks are removed. The explicit sign check refuses a "+" or "-" that the base-16
    // conversion could accept as the first character of a pair.
    digits.remove(QLatin1Char(' '));
    if (digits.size() != 8)
        return std::nullopt;
    std::array<quint8, 4> bytes{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint value = QStringView(digits).mid(i * 2, 2).toUInt(&ok, 16);
        if (!ok || digits[i * 2] == u'+' || digits[i * 2] == u'-')
            return std::nullopt;
        bytes[i] = quint8(value);
    }
    return bytes;
}

QString deviceIdDigits(const Bytes& image) {
    // Bytes 2 up to IdLast, cut to the image's size; an image of two bytes or fewer gives empty
    // text.
    const size_t end = std::min(image.size(), size_t(ImageHeader::IdLast + 1));
    return end > 2 ? hexBytes(image.begin() + 2, image.begin() + end) : QString();
}

Bytes buttonNameBytes(const QString& name, int limit, bool wide) {
    const QString trimmed = name.trimmed();
    // A negative limit counts as 0. For example, "AB" wide with limit 4 gives 00 41 00 42 00 00,
    // and with limit 2 it has no terminator; without `wide`, a character's high byte is lost.
    const int n = std::min<int>(int(trimmed.size()), std::max(limit, 0));
    Bytes bytes;
    for (int k = 0; k < n; ++k) {
        const char16_t c = trimmed[k].unicode();
        if (wide)
            bytes.push_back(quint8(c >> 8));
        bytes.push_back(quint8(c & 0xFF));
    }
    if (limit > n) {
        bytes.push_back(0);
        if (wide)
            bytes.push_back(0);
    }
    return bytes;
}

} // namespace SelectionText
