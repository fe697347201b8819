#pragma once

// Small projects for the programming tests, built in memory: definitions from
// text, devices with hand-made images and byte states.
#include "ConnectionDeviceSim.h"
#include "editor/project/ByteState.h"
#include "editor/project/Project.h"
#include "link/programming/ProgrammingJob.h"
#include "link/session/LinkSession.h"
#include "support/HexBytes.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace progtest {

// A definition of `size` bytes with the given General lines added.
inline void addDefinition(Project& p, const QString& type, int size, const QString& generalLines) {
    const QString text = QStringLiteral("[General]\nEEPROMSize=%1\n%2\n").arg(size).arg(generalLines);
    p.store().LoadDeviceIniFromBytes(type, text.toUtf8());
}

// A device of `type` with the ID (01 02 03 04 05 06 unless given), the address, and image byte
// a = 0x10 + a from 9 on. States: ID kind 4, address kind 5, the rest
// `kind`; nothing in sync.
inline int addDevice(Project& p, const QString& type, int size, std::array<quint8, 3> address,
                     quint8 kind = ByteState::Definition, const DeviceId& id = {1, 2, 3, 4, 5, 6}) {
    auto item = std::make_unique<TDeviceItem>();
    item->DeviceType = type;
    item->EEPROM.assign(size, 0);
    for (int i = 0; i < 6; ++i)
        item->EEPROM[i] = id[size_t(i)];
    for (int i = 0; i < 3; ++i)
        item->EEPROM[6 + i] = address[i];
    for (int a = 9; a < size; ++a)
        item->EEPROM[a] = quint8(0x10 + a);
    item->EEPROMFreeStart = quint16(size);
    Bytes states(size, kind);
    for (int i = 0; i < 6; ++i)
        states[i] = ByteState::DeviceId;
    for (int i = 6; i < 9; ++i)
        states[i] = ByteState::Address;
    return p.appendDevice(std::move(item), states);
}

// Runs a job that needs no connection device (the file transfers).
inline void runOffline(ProgrammingJob& job) {
    LinkSession link(LinkSession::Variant::Full, nullptr);
    job.run(link);
}

// The command bytes of every request the simulator received, in order.
inline std::vector<Bytes> sentCommands(const ConnectionDeviceSim& sim) {
    std::vector<Bytes> out;
    for (const auto& r : sim.requests())
        out.push_back(r.command);
    return out;
}

inline quint8 state(const Project& p, int device, int address) {
    return p.copies().GetActiveEEByteState(device, address);
}

} // namespace progtest
