#pragma once

// Projects with relay boards for the maintenance tests: a group and subgroup
// holding devices whose node texts name them, on the simulated bus as boards
// with their pointer bytes.
#include "ConnectionDeviceSim.h"
#include "SimRelayBoard.h"
#include "editor/project/Project.h"
#include "link/ProgTestProject.h"

namespace relaytest {

// A device of `type` under `parent` with the node text `name`, at 1.1.`device`.
inline int addDevice(Project& p, NodeId parent, const QString& type, const QString& name, quint8 device) {
    if (!p.store().isLoaded(type))
        progtest::addDefinition(p, type, 32, {});
    const int d = progtest::addDevice(p, type, 32, {1, 1, device}, ByteState::Definition,
                                      {0x0B, 0x01, 0, 0, 0, device});
    p.device(d).TreeNode = p.tree().addNode(parent, name);
    return d;
}

// The simulated board at 1.1.`device` with its pointer byte.
inline SimBusDevice board(quint8 device, quint8 pointer) {
    return simRelayBoard({0x0B, 0x01, 0, 0, 0, device}, {1, 1, device}, pointer);
}

inline Bytes memory(const ConnectionDeviceSim& sim, int index, int first, int count) {
    const Bytes eeprom = sim.device(index).eeprom;
    return Bytes(eeprom.begin() + first, eeprom.begin() + first + count);
}

// The write commands (device command 01) a simulated device received.
inline int writesTo(const ConnectionDeviceSim& sim, int index) {
    int writes = 0;
    for (const auto& command : sim.device(index).received)
        writes += !command.empty() && command[0] == 0x01;
    return writes;
}

} // namespace relaytest
