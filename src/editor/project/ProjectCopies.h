#pragma once

#include "common/Bytes.h"
#include "editor/project/ByteStateRuns.h"

#include <QString>

#include <array>
#include <span>
#include <vector>

using DeviceId = std::array<quint8, 6>;

// One device as one copy of the project sees it.
struct TCopyDevice {
    DeviceId DeviceID{};
    ByteStateRuns ByteStates; // one per image byte
};

// One installation of the project: its own device IDs and byte states.
struct TProjectCopy {
    QString Name;
    std::vector<TCopyDevice> Devices; // parallel to DevicesList
};

// The copies of the project and which one is active. The images themselves
// live in the devices; the active copy's IDs stand in their bytes 0-5, which
// the Project keeps in step (activation, ID edits).
class ProjectCopies {
public:
    ProjectCopies() { NewProj(); }

    const std::vector<TProjectCopy>& copies() const { return CopiesList; }
    int count() const { return int(CopiesList.size()); }
    int activeCopy() const { return ActiveCopy; }
    const TProjectCopy& active() const { return CopiesList[ActiveCopy]; }

    // Writes `kind` into the byte's state in every copy, keeping the in-sync
    // bit only where the value did not change and the kind is the same.
    void setByteState(int device, int address, bool valueChanged, quint8 kind);

    quint8 GetActiveEEByteState(int device, int address) const;
    // States from `first` on, within the device's image.
    void SetActiveEEByteStates(int device, int first, std::span<const quint8> states);
    // Twelve upper-case hex digits.
    QString GetActiveDeviceID(int device) const;
    const DeviceId& activeDeviceId(int device) const { return active().Devices[device].DeviceID; }
    // ID bytes 2-5 of the active copy; the device must be programmed whole again.
    void SetActiveDeviceID(int device, const std::array<quint8, 4>& bytes);

    // The device's entry in every copy, in copy order; and putting such a
    // list back (nothing when the copies are not the same number).
    std::vector<TCopyDevice> deviceEntries(int device) const;
    void setDeviceEntries(int device, const std::vector<TCopyDevice>& entries);

    // Every copy gets an entry for the (last) device.
    void AddNewDevice(const DeviceId& id, const Bytes& states);
    void DeleteDevice(int device);
    // Destination states from byte 9 on := source's active states, not in sync.
    void DuplicateDevice(int source, int destination);

    // Appends a copy cloned from the active one; returns its index.
    // `idStart` gives bytes 0 and 1 of each device's ID (the rest are zero).
    int AddNewCopy(const QString& name, const std::vector<std::array<quint8, 2>>& idStart);
    void rename(int index, const QString& name) { CopiesList[index].Name = name; }
    void setActive(int index) { ActiveCopy = index; }
    // Removes a copy that is not the active one, keeping ActiveCopy on the
    // same copy. The caller activates another copy first when needed.
    void removeInactive(int index);

    // The copies of a new project: one copy "Original", active, no devices.
    void NewProj();
    void ClearCopies();

    // For the project reader: replaces everything at once.
    void assign(std::vector<TProjectCopy> copies, int active);

private:
    std::vector<TProjectCopy> CopiesList;
    int ActiveCopy = 0;
};
