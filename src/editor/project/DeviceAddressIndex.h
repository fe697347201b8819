#pragma once

#include <QtGlobal>

#include <utility>
#include <vector>

class Project;

// The device that answers a bus address: the first in device-index order whose
// image bytes 6, 7 and 8 hold it.
int findDeviceByAddress(const Project& project, quint8 group, quint8 subgroup, quint8 device);

// The same lookup for work over the whole project (opening a project decodes
// every chain), so that it does not scan all devices per command. Valid until
// a device is added, removed or readdressed.
class DeviceAddressIndex {
public:
    explicit DeviceAddressIndex(const Project& project);
    int find(quint8 group, quint8 subgroup, quint8 device) const;

private:
    // (address, device index) sorted, so that the first device of an
    // address comes first: a few bytes a device, made to size at once.
    std::vector<std::pair<quint32, int>> Devices;
};
