#pragma once

// A relay board on the simulated bus: a bus device of 256 bytes whose pointer
// byte at FC marks where its switching records end. Maintenance reads the
// pointer, clears the two bytes below it and moves it down onto them.
#include "SimBusDevice.h"

inline constexpr int SimRelayPointer = 0xFC;

inline SimBusDevice simRelayBoard(const std::array<quint8, 6>& id, const std::array<quint8, 3>& address,
                                  quint8 pointer) {
    SimBusDevice board(id, address, 256);
    board.eeprom[SimRelayPointer] = pointer;
    return board;
}
