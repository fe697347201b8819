#include "editor/project/DeviceAddressIndex.h"

#include "editor/project/Project.h"

namespace {

quint32 key(quint8 group, quint8 subgroup, quint8 device) {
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
    First.reserve(project.deviceCount());
    for (int i = 0; i < project.deviceCount(); ++i) {
        const TDeviceItem& item = project.device(i);
        if (!item.hasHeader())
            continue;
        const quint32 k = key(item.EEPROM[ImageHeader::Group], item.EEPROM[ImageHeader::Subgroup],
                              item.EEPROM[ImageHeader::Device]);
        if (!First.contains(k))
            First.insert(k, i);
    }
}

int DeviceAddressIndex::find(quint8 group, quint8 subgroup, quint8 device) const {
    return First.value(key(group, subgroup, device), -1);
}
