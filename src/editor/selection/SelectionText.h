#pragma once

#include "common/Bytes.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// Text rules of the general fields shown for the selected object.
namespace SelectionText {

// A node text such as "Kitchen <Input 1>": the tag is the part from the
// first "<" to the first ">" after it; the name is the text without " " + tag,
// then without the tag (first occurrences, case-sensitive).
struct NodeName {
    QString name;
    QString tag; // empty when the text has none
};
NodeName splitNodeName(const QString& text);
// The node text for a typed name: trimmed name, a blank and the tag, trimmed.
QString joinNodeName(const QString& typedName, const QString& tag);
// The most characters the name edit takes: `ownLimit` (a push button's
// field), and no more than keeps the node text joined with `tag` within
// its bound.
int nameLengthLimit(const QString& tag, qsizetype ownLimit);
// Whether the name edit can edit `name` beside `tag`: their node text is
// within its bound. A longer one (read from a file) is only shown.
bool isEditableName(const QString& name, const QString& tag);

// The fixed part of the address edit: each parent's address in decimal
// followed by "." ("1.20." for a device in group 1, subgroup 20).
QString addressPrefix(const std::vector<int>& parentAddresses);
// A typed address: 0..255, or nothing (a partly typed or larger value).
std::optional<int> parseAddress(const QString& text);
// Whether the typed digits (blanks aside) make a number above 255, which no
// address byte holds.
bool addressTooLarge(const QString& text);

// Bytes 2-5 of a device ID from eight typed hex digits (blanks from the mask
// are ignored); nothing until all eight are there and hex.
std::optional<std::array<quint8, 4>> parseDeviceIdDigits(const QString& text);
// Eight upper-case hex digits of image bytes 2-5.
QString deviceIdDigits(const Bytes& image);

// The bytes a push-button name is stored as: at most `limit` characters, 8-bit
// or 16-bit big-endian, then a terminating zero character when the limit is
// above the name's length.
Bytes buttonNameBytes(const QString& name, int limit, bool wide);

} // namespace SelectionText
