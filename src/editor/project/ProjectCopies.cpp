/*
 * Holds each copy's view of every device (its six-byte ID and run-length byte states) and changes
 * them as Project requests. Each copy's Devices vector is indexed like the project's devices, so
 * adding, deleting and duplicating a device act on every copy at once, while ID edits and job
 * reports change only the active copy. ActiveCopy indexes CopiesList; NewProj, assign and
 * removeInactive keep it pointing at a copy.
 */
#include "editor/project/ProjectCopies.h"

#include "common/HexText.h"

#include "editor/project/ByteState.h"
#include "editor/project/DeviceItem.h"

#include <algorithm>

void ProjectCopies::setByteState(int device, int address, bool valueChanged, quint8 kind) {
    for (TProjectCopy& copy : CopiesList) {
        ByteStateRuns& states = copy.Devices[device].ByteStates;
        const quint8 state = states[std::size_t(address)];
        // Example: an unchanged byte whose state is kind K with InSync stays K | InSync; a changed
        // value or a different old kind leaves K alone.
        const bool keep = !valueChanged && ByteState::kind(state) == kind && ByteState::inSync(state);
        states.set(std::size_t(address), keep ? quint8(kind | ByteState::InSync) : kind);
    }
}

quint8 ProjectCopies::GetActiveEEByteState(int device, int address) const {
    return active().Devices[device].ByteStates[std::size_t(address)];
}

void ProjectCopies::SetActiveEEByteStates(int device, int first, std::span<const quint8> states) {
    // No bounds check here; Project clips the range to the image first.
    CopiesList[ActiveCopy].Devices[device].ByteStates.setRange(std::size_t(first), states);
}

QString ProjectCopies::GetActiveDeviceID(int device) const {
    const DeviceId& id = activeDeviceId(device);
    return hexBytes(id.begin(), id.end());
}

void ProjectCopies::SetActiveDeviceID(int device, const std::array<quint8, 4>& bytes) {
    TCopyDevice& entry = CopiesList[ActiveCopy].Devices[device];
    for (int i = 0; i < 4; ++i)
        entry.DeviceID[2 + i] = bytes[i];
    // Every byte of the device loses its in-sync mark, so the whole device must be programmed
    // again.
    entry.ByteStates.clearInSync();
}

std::vector<TCopyDevice> ProjectCopies::deviceEntries(int device) const {
    std::vector<TCopyDevice> entries;
    entries.reserve(CopiesList.size());
    for (const TProjectCopy& copy : CopiesList)
        entries.push_back(copy.Devices[device]);
    return entries;
}

void ProjectCopies::setDeviceEntries(int device, const std::vector<TCopyDevice>& entries) {
    if (entries.size() != CopiesList.size())
        return;
    for (size_t c = 0; c < entries.size(); ++c)
        CopiesList[c].Devices[device] = entries[c];
}

void ProjectCopies::AddNewDevice(const DeviceId& id, const Bytes& states) {
    // Every copy gets the same states and ID.
    const ByteStateRuns runs(states);
    for (TProjectCopy& copy : CopiesList)
        copy.Devices.push_back(TCopyDevice{id, runs});
}

void ProjectCopies::DeleteDevice(int device) {
    for (TProjectCopy& copy : CopiesList)
        copy.Devices.erase(copy.Devices.begin() + device);
}

void ProjectCopies::DuplicateDevice(int source, int destination) {
    Bytes sourceStates = active().Devices[source].ByteStates.toBytes();
    for (quint8& state : sourceStates)
        state &= ByteState::KindMask;
    // The states come from the active copy only but are written into every copy; header states are
    // left as they were.
    for (TProjectCopy& copy : CopiesList) {
        ByteStateRuns& dest = copy.Devices[destination].ByteStates;
        const std::size_t from = ImageHeader::Size;
        const std::size_t end = std::min(dest.size(), sourceStates.size());
        if (end > from)
            dest.setRange(from, std::span(sourceStates).subspan(from, end - from));
    }
}

int ProjectCopies::AddNewCopy(const QString& name, const std::vector<std::array<quint8, 2>>& idStart) {
    TProjectCopy copy;
    copy.Name = name;
    // With no copies yet (NewProj), the first copy gets no device entries.
    if (!CopiesList.empty()) {
        const TProjectCopy& from = active();
        copy.Devices.reserve(from.Devices.size());
        for (size_t d = 0; d < from.Devices.size(); ++d) {
            TCopyDevice entry;
            // Devices beyond idStart keep a zero ID; ID bytes 2-5 always start at zero.
            if (d < idStart.size()) {
                entry.DeviceID[0] = idStart[d][0];
                entry.DeviceID[1] = idStart[d][1];
            }
            entry.ByteStates = from.Devices[d].ByteStates;
            entry.ByteStates.clearInSync();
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
    // Example: with active copy 2, removing copy 0 moves ActiveCopy to 1, which is still the same
    // copy.
    if (index < ActiveCopy)
        --ActiveCopy;
}

void ProjectCopies::NewProj() {
    // Clearing first means AddNewCopy sees an empty list and builds a copy with no devices.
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
