#pragma once

#include <QtGlobal>

// One byte state per image byte and copy: bits 0-6 the kind, bit 7 "in the
// device".
namespace ByteState {
inline constexpr quint8 Unset = 0;      // not part of the configuration
inline constexpr quint8 UserData = 1;   // written by the editor or the chain compiler
inline constexpr quint8 Definition = 3; // laid out by the definition
inline constexpr quint8 DeviceId = 4;   // image bytes 0-5
inline constexpr quint8 Address = 5;    // image bytes 6-8
inline constexpr quint8 InSync = 0x80;
inline constexpr quint8 KindMask = 0x7F;

inline constexpr quint8 kind(quint8 state) {
    return state & KindMask;
}
inline constexpr bool inSync(quint8 state) {
    return (state & InSync) != 0;
}
} // namespace ByteState
