#pragma once

// The bus frame (link command 0A) that the send command dialog sends: 0A, the
// target address, the number of bytes after byte 4, the command code, then
// the data: the typed bytes, padded with zeros to the command's minimum and
// cut at its maximum.
#include "editor/common/Bytes.h"

#include <QString>

struct SendEntry;

namespace SendFrame {

// A frame never grows beyond this; typed data or a declared size that would
// make it longer are cut here.
inline constexpr int MaxLength = 100;

// The data edit's text read as hex pairs: other characters are skipped (a pair
// may span them) and an odd last digit is dropped.
Bytes hexData(const QString& text);

Bytes build(const SendEntry& entry, const QString& dataText);

} // namespace SendFrame
