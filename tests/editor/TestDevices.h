#pragma once

// Devices for model tests, made the way a new device is: the image filled
// with FF, the ID and address bytes in front, every event pointer 0 with kind
// 3, each event its own list, and one header line per event in EventsC.

#include "editor/chains/EventChain.h"
#include "editor/names/NameSource.h"
#include "editor/project/ByteState.h"
#include "editor/project/DeviceItem.h"
#include "editor/project/Project.h"

#include <QMap>

#include <algorithm>
#include <memory>

inline int addTestDevice(Project& project, const QString& type, quint8 group, quint8 subgroup,
                         quint8 address) {
    const DefinitionStore& store = project.store();
    auto item = std::make_unique<TDeviceItem>();
    item->DeviceType = type;
    item->EEPROM.assign(store.eepromSize(type), 0xFF);
    item->tvnwBufferSize = quint8(store.ReadDeviceIniInteger(type, "General", "tvnwBufferSize", 0));
    Bytes states(item->EEPROM.size(), ByteState::Unset);
    for (int i = 0; i < ImageHeader::Size; ++i) {
        item->EEPROM[i] = 0;
        states[i] = i < ImageHeader::Group ? ByteState::DeviceId : ByteState::Address;
    }
    item->EEPROM[ImageHeader::Group] = group;
    item->EEPROM[ImageHeader::Subgroup] = subgroup;
    item->EEPROM[ImageHeader::Device] = address;
    const int w = item->pointerWidth();
    const int events = store.itemCount(type, "Events");
    item->EventSameAs.resize(events);
    for (int e = 0; e < events; ++e) {
        const QString key = QString("Evnt%1").arg(e);
        const int cadr = store.ReadDeviceIniInteger(type, "Events", key + "CAdr", 0);
        item->EventSameAs[e] = quint8(e);
        item->EventsC.append("-" + store.ReadDeviceIniString(type, "Events", key + "Name", QString()));
        // As the device factory keeps it: the pointer's place, 0 when it lies outside the image.
        item->BytesToZeroBeforeProg.push_back(cadr > 0 && cadr + w <= int(item->EEPROM.size()) ? quint16(cadr)
                                                                                               : 0);
        for (int k = 0; k < w && cadr >= ImageHeader::Size && cadr + k < int(item->EEPROM.size()); ++k) {
            item->EEPROM[cadr + k] = 0;
            states[cadr + k] = ByteState::Definition;
        }
        item->EEPROMFreeStart = quint16(std::max<int>(item->EEPROMFreeStart, cadr + w));
    }
    return project.appendDevice(std::move(item), states);
}

// Node texts for the model: group, subgroup, device, and the sub-item nodes
// with their children.
class FakeNames : public NameSource {
public:
    struct Device {
        QString group, subgroup, device;
        QList<QPair<QString, QStringList>> subItems;
    };
    QMap<int, Device> devices;

    QString deviceText(int d) const override { return devices.value(d).device; }
    QString subgroupText(int d) const override { return devices.value(d).subgroup; }
    QString groupText(int d) const override { return devices.value(d).group; }
    QStringList subItemTexts(int d) const override {
        QStringList texts;
        for (const auto& s : devices.value(d).subItems)
            texts.append(s.first);
        return texts;
    }
    QStringList subItemChildTexts(int d, int subItem) const override {
        const auto subItems = devices.value(d).subItems;
        return subItem >= 0 && subItem < subItems.size() ? subItems[subItem].second : QStringList();
    }
};
