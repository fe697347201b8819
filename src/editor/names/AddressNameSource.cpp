/*
 * Names a device by the decimal value of one header byte of its image (device, subgroup or group);
 * addressByte gives an empty string for an index that is no device or an image without a header.
 */
#include "editor/names/AddressNameSource.h"

#include "editor/project/Project.h"

QString AddressNameSource::addressByte(int device, int offset) const {
    if (!Proj.isDeviceIndex(device) || !Proj.device(device).hasHeader())
        return QString();
    return QString::number(Proj.device(device).EEPROM[offset]);
}

QString AddressNameSource::deviceText(int device) const {
    return addressByte(device, ImageHeader::Device);
}

QString AddressNameSource::subgroupText(int device) const {
    return addressByte(device, ImageHeader::Subgroup);
}

QString AddressNameSource::groupText(int device) const {
    return addressByte(device, ImageHeader::Group);
}
