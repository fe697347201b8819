#include "editor/project/ProjectCopies.h"

#include "common/HexText.h"

#include "editor/project/ByteState.h"
#include "editor/project/DeviceItem.h"

void ProjectCopies::setByteState(int device, int address, bool valueChanged, quint8 kind) {
    for (TProjectCopy& copy : CopiesList) {
        quint8& state = copy.Devices[device].ByteStates[address];
        const bool keep = !valueChanged && ByteState::kind(state) == kind && ByteState::inSync(state);
        state = keep ? quint8(kind | ByteState::InSync) : kind;
    }
}

quint8 ProjectCopies::GetActiveEEByteState(int device, int address) const {
    return active().Devices[device].ByteStates[address];
}

void ProjectCopies::SetActiveEEByteState(int device, int address, quint8 state) {
    CopiesList[ActiveCopy].Devices[device].ByteStates[address] = state;
}

QString ProjectCopies::GetActiveDeviceID(int device) const {
    const DeviceId& id = activeDeviceId(device);
    return hexBytes(id.begin(), id.end());
}

void ProjectCopies::SetActiveDeviceID(int device, const std::array<quint8, 4>& bytes) {
    TCopyDevice& entry = CopiesList[ActiveCopy].Devices[device];
    for (int i = 0; i < 4; ++i)
        entry.DeviceID[2 + i] = bytes[i];
    for (quint8& state : entry.ByteStates)
        state &= ByteState::KindMask;
}

void ProjectCopies::AddNewDevice(const DeviceId& id, const Bytes& states) {
    for (TProjectCopy& copy : CopiesList)
        copy.Devices.push_back(TCopyDevice{id, states});
}

void ProjectCopies::DeleteDevice(int device) {
    for (TProjectCopy& copy : CopiesList)
        copy.Devices.erase(copy.Devices.begin() + device);
}

void ProjectCopies::DuplicateDevice(int source, int destination) {
    const Bytes sourceStates = active().Devices[source].ByteStates;
    for (TProjectCopy& copy : CopiesList) {
        Bytes& dest = copy.Devices[destination].ByteStates;
        for (size_t a = ImageHeader::Size; a < dest.size() && a < sourceStates.size(); ++a)
            dest[a] = sourceStates[a] & ByteState::KindMask;
    }
}

int ProjectCopies::AddNewCopy(const QString& name, const std::vector<std::array<quint8, 2>>& idStart) {
    TProjectCopy copy;
    copy.Name = name;
    if (!CopiesList.empty()) {
        const TProjectCopy& from = active();
        copy.Devices.reserve(from.Devices.size());
        for (size_t d = 0; d < from.Devices.size(); ++d) {
            TCopyDevice entry;
            if (d < idStart.size()) {
                entry.DeviceID[0] = idStart[d][0];
                entry.DeviceID[1] = idStart[d][1];
            }
            entry.ByteStates = from.Devices[d].ByteStates;
            for (quint8& state : entry.ByteStates)
                state &= ByteState::KindMask;
            copy.Devices.push_back(std::move(entry));
        }
    }
    CopiesList.push_back(std::move(copy));
    return int(CopiesList.size()) - 1;
}

void ProjectCopies::removeInactive(int index) {
    if (index == ActiveCopy || index < 0 || index >= count())
        return;
    CopiesList.erase(CopiesList.begin() + index);
    if (index < ActiveCopy)
        --ActiveCopy;
}

void ProjectCopies::NewProj() {
    ClearCopies();
    ActiveCopy = 0;
    AddNewCopy(QStringLiteral("Original"), {});
}

void ProjectCopies::ClearCopies() {
    CopiesList.clear();
    ActiveCopy = 0;
}

void ProjectCopies::assign(std::vector<TProjectCopy> copies, int active) {
    CopiesList = std::move(copies);
    ActiveCopy = active;
}
