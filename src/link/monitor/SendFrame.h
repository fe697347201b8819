#pragma once

// The bus frame (link command 0A) that the send command dialog sends: 0A, the
// target address, the number of bytes after byte 4, the command code, then
// the data: the typed bytes, padded with zeros to the command's minimum and
// cut at its maximum.
#include "common/Bytes.h"

#include <QString>

struct SendEntry;

namespace SendFrame {

// A frame never grows beyond this.
inline constexpr int MaxLength = 100;
// The data bytes that fit in it after the header.
inline constexpr int MaxData = MaxLength - 6;

// The data edit's text read as bytes: two hex digits per byte, with blanks
// anywhere (a pair may span one). Anything else, an odd last digit or more
// than MaxData bytes is refused with the message to show: a guess sent in
// its place could switch a real device the wrong way.
struct TypedData {
    Bytes bytes;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
TypedData readData(const QString& text);

// `data` as readData gave them; beyond MaxData they are cut.
Bytes build(const SendEntry& entry, const Bytes& data);

} // namespace SendFrame
