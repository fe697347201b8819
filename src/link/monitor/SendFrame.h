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

// The data edit's text read as bytes: hex digits (0-9, A-F, a-f) taken in
// pairs, every other character skipped, so that a pair may span them ("1 2;3x4"
// is 12 34). An odd last digit is dropped, and bytes beyond what a frame
// holds (MaxData) are cut.
Bytes readData(const QString& text);

// `data` as readData gave them; beyond MaxData they are cut.
Bytes build(const SendEntry& entry, const Bytes& data);

} // namespace SendFrame
