#pragma once

// One simulated bus device: its configuration memory, whose header holds the
// device ID (bytes 0-5) and the bus address (bytes 6-8), and what it was sent.
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <vector>

struct SimBusDevice {
    std::vector<quint8> eeprom = std::vector<quint8>(512, 0xFF);
    std::vector<std::vector<quint8>> received; // device command and arguments, in order
    int finishCount = 0;                       // device command 04 received
    // Failure modes: a silent device takes and answers nothing (absent or
    // dead); a write to a stuck address is acknowledged on the link but never
    // lands, so its read-back never verifies.
    bool silent = false;
    std::vector<int> stuck;

    SimBusDevice() = default;
    SimBusDevice(const std::array<quint8, 6>& id, const std::array<quint8, 3>& address, int memorySize = 512)
        : eeprom(std::vector<quint8>(size_t(memorySize < 9 ? 9 : memorySize), 0xFF)) {
        std::copy(id.begin(), id.end(), eeprom.begin());
        setAddress(address);
    }

    std::array<quint8, 6> id() const {
        return {eeprom[0], eeprom[1], eeprom[2], eeprom[3], eeprom[4], eeprom[5]};
    }
    std::array<quint8, 3> address() const { return {eeprom[6], eeprom[7], eeprom[8]}; }
    void setAddress(const std::array<quint8, 3>& a) { std::copy(a.begin(), a.end(), eeprom.begin() + 6); }
    bool takesWrite(int address) const {
        return std::find(stuck.begin(), stuck.end(), address) == stuck.end();
    }
};
