#pragma once

#include "common/Bytes.h"
#include "common/ShortBytes.h"
#include "editor/tree/NodeId.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// Image header shared by every device: ID, then the bus address.
namespace ImageHeader {
inline constexpr int IdFirst = 0;
inline constexpr int IdLast = 5;
inline constexpr int Group = 6;
inline constexpr int Subgroup = 7;
inline constexpr int Device = 8;
inline constexpr int Size = 9; // the definition's fields begin here
} // namespace ImageHeader

// One device of the project. Its position in the project's DevicesList is its
// device index.
struct TDeviceItem {
    // A project holds one per device: the small fields come last, together,
    // so that none of them is padded out to the size of a list.
    Bytes EEPROM;           // the configuration image
    ShortBytes EventSameAs; // per event: the event whose chain it uses
    // Per event: the address of its chain pointer. The same for every device
    // of a type, so the devices of an opened project share one list.
    QList<quint16> BytesToZeroBeforeProg;
    QString DeviceType;                          // name of the device definition
    QStringList EventsC;                         // event command lists as text lines
    QStringList WatchesL;                        // watch lines as text
    NodeId TreeNode = NoNode;                    // the device's node in the object tree
    quint16 EEPROMFreeStart = ImageHeader::Size; // first byte after the fixed fields
    quint8 tvnwBufferSize = 0;                   // receive buffer size, 0 when not given

    // An image longer than 256 bytes has two-byte (big-endian) chain pointers.
    static constexpr int pointerWidthFor(qsizetype imageSize) { return imageSize > 256 ? 2 : 1; }
    int pointerWidth() const { return pointerWidthFor(qsizetype(EEPROM.size())); }
    bool hasHeader() const { return EEPROM.size() >= ImageHeader::Size; }
    bool contains(int address, int length = 1) const {
        return address >= 0 && length >= 0 && qsizetype(address) + length <= qsizetype(EEPROM.size());
    }
};
static_assert(sizeof(TDeviceItem) <= 152, "a project holds one per device");
