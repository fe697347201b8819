#pragma once

// The identification handshake, shared by the program and the connection-device
// simulator so that both speak the same values. The program sends link command
// 02 with IdentifyArgument and accepts the connection device only when the
// framed reply's data equal IdentifyAnswer. The answer starts with the
// command code + 0x80, as every framed answer of the device does.
#include <array>
#include <cstdint>

namespace LinkHandshake {
inline constexpr std::uint8_t IdentifyCommand = 0x02;
inline constexpr std::array<std::uint8_t, 2> IdentifyArgument{0x4F, 0x56};                 // "OV"
inline constexpr std::array<std::uint8_t, 5> IdentifyAnswer{0x82, 0x4F, 0x56, 0x52, 0x01}; // 82 "OVR" 01
} // namespace LinkHandshake
