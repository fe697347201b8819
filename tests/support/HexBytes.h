#pragma once

#include "common/Bytes.h"

#include <QByteArray>

// Bytes written as hex text in a test ("0102 A1"; spaces are skipped).
inline Bytes hexBytes(const char* hex) {
    const QByteArray b = QByteArray::fromHex(hex);
    return Bytes(b.begin(), b.end());
}
