/*
 * Finds the device that answers a bus address, either by scanning the project's devices or through
 * a sorted table of (packed address, device index) pairs built once. Both skip devices whose image
 * is shorter than the header, give the lowest device index when several devices share an address,
 * and give -1 when none matches.
 */
#include "editor/project/DeviceAddressIndex.h"

#include "editor/project/Project.h"

#include <algorithm>

namespace {

quint32 key(quint8 group, quint8 subgroup, quint8 device) {
    // Group 1, subgroup 2, device 3 packs to 0x010203.
    return quint32(group) << 16 | quint32(subgroup) << 8 | device;
}

} // namespace

int findDeviceByAddress(const Project& project, quint8 group, quint8 subgroup, quint8 device) {
    for (int i = 0; i < project.deviceCount(); ++i) {
        const TDeviceItem& item = project.device(i);
        if (item.hasHeader() && item.EEPROM[ImageHeader::Group] == group &&
            item.EEPROM[ImageHeader::Subgroup] == subgroup && item.EEPROM[ImageHeader::Device] == device)
            return i;
    }
    return -1;
}

DeviceAddressIndex::DeviceAddressIndex(const Project& project) {
    Devices.reserve(std::size_t(project.deviceCount()));
    for (int i = 0; i < project.deviceCount(); ++i) {
        const TDeviceItem& item = project.device(i);
        if (item.hasHeader())
            Devices.emplace_back(key(item.EEPROM[ImageHeader::Group], item.EEPROM[ImageHeader::Subgroup],
                                     item.EEPROM[ImageHeader::Device]),
                                 i);
    }
    std::sort(Devices.begin(), Devices.end());
}

int DeviceAddressIndex::find(quint8 group, quint8 subgroup, quint8 device) const {
    const quint32 k = key(group, subgroup, device);
    // Probing with index -1 lands before every real pair of key k, since device indexes start at
    // 0, so the lowest index of that address is found.
    const auto at = std::lower_bound(Devices.begin(), Devices.end(), std::pair<quint32, int>(k, -1));
    return at != Devices.end() && at->first == k ? at->second : -1;
}
