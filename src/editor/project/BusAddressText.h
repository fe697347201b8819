#pragma once

#include "common/HexText.h"
#include "editor/project/DeviceItem.h"

// The bus address as six upper-case hex digits (image bytes 6 to 8); empty
// for an image too short to hold it.
inline QString busAddressText(const TDeviceItem& item) {
    if (!item.hasHeader())
        return {};
    return hexByte(item.EEPROM[ImageHeader::Group]) + hexByte(item.EEPROM[ImageHeader::Subgroup]) +
           hexByte(item.EEPROM[ImageHeader::Device]);
}
