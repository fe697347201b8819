#include "editor/project/Project.h"

#include "editor/common/HexText.h"
#include "editor/project/ByteState.h"

#include <algorithm>

Project::Project(QObject* parent)
    : QObject(parent) {
    for (int i = 0; i < BroadcastCount; ++i)
        BroadcastNames.append(QString());
}

Project::~Project() = default;

int Project::appendDevice(std::unique_ptr<TDeviceItem> item, const Bytes& states) {
    DeviceId id{};
    for (int i = 0; i < 6 && i < int(item->EEPROM.size()); ++i)
        id[i] = item->EEPROM[i];
    DevicesList.push_back(std::move(item));
    Copies.AddNewDevice(id, states);
    return deviceCount() - 1;
}

void Project::removeDevice(int index) {
    if (!isDeviceIndex(index))
        return;
    const NodeId node = DevicesList[index]->TreeNode;
    DevicesList.erase(DevicesList.begin() + index);
    Copies.DeleteDevice(index);
    Tree.removeNode(node);
}

void Project::DeleteDeviceNode(NodeId node) {
    const int index = indexOfDeviceNode(node);
    if (index < 0)
        Tree.removeNode(node);
    else
        removeDevice(index);
}

void Project::ClearDevices() {
    // The copies keep their names; only their device entries go with the devices.
    for (int d = deviceCount() - 1; d >= 0; --d)
        Copies.DeleteDevice(d);
    DevicesList.clear();
    Tree.clear();
}

int Project::FindDeviceItemIndex(const QString& address) const {
    if (address.size() != 6)
        return -1;
    std::array<int, 3> bytes{};
    for (int i = 0; i < 3; ++i) {
        bytes[i] = std::max(0, hexPairValue(QStringView(address).mid(2 * i, 2)));
    }
    for (int d = 0; d < deviceCount(); ++d) {
        const Bytes& image = DevicesList[d]->EEPROM;
        if (image.size() >= ImageHeader::Size && image[ImageHeader::Group] == bytes[0] &&
            image[ImageHeader::Subgroup] == bytes[1] && image[ImageHeader::Device] == bytes[2])
            return d;
    }
    return -1;
}

int Project::indexOfDeviceNode(NodeId node) const {
    if (node == NoNode)
        return -1;
    for (int i = 0; i < deviceCount(); ++i) {
        if (DevicesList[i]->TreeNode == node)
            return i;
    }
    return -1;
}

void Project::SetEEPROMByte(int device, int address, quint8 value, quint8 kind) {
    if (!isDeviceIndex(device) || !DevicesList[device]->contains(address))
        return;
    quint8& byte = DevicesList[device]->EEPROM[address];
    const bool changed = byte != value;
    byte = value;
    Copies.setByteState(device, address, changed, kind);
}

int Project::addCopy(const QString& name) {
    std::vector<std::array<quint8, 2>> idStart;
    idStart.reserve(DevicesList.size());
    for (const auto& d : DevicesList) {
        std::array<quint8, 2> start{};
        if (d->EEPROM.size() >= 2)
            start = {d->EEPROM[0], d->EEPROM[1]};
        idStart.push_back(start);
    }
    return Copies.AddNewCopy(name, idStart);
}

void Project::activateCopy(int index) {
    if (index < 0 || index >= Copies.count() || index == Copies.activeCopy())
        return;
    Copies.setActive(index);
    for (int d = 0; d < deviceCount(); ++d) {
        const DeviceId& id = Copies.activeDeviceId(d);
        Bytes& image = DevicesList[d]->EEPROM;
        for (int i = 0; i < 6 && i < int(image.size()); ++i)
            image[i] = id[i];
    }
    MarkAsModified();
    emit activeCopyChanged();
}

int Project::deleteCopy(int index) {
    if (Copies.count() <= 1 || index < 0 || index >= Copies.count())
        return -1;
    if (index == Copies.activeCopy())
        activateCopy(index + 1 < Copies.count() ? index + 1 : index - 1);
    Copies.removeInactive(index);
    MarkAsModified();
    return index < Copies.count() ? index : Copies.count() - 1;
}

void Project::renameCopy(int index, const QString& name) {
    if (index < 0 || index >= Copies.count())
        return;
    Copies.rename(index, name);
    MarkAsModified();
}

void Project::setActiveDeviceId(int device, const std::array<quint8, 4>& bytes) {
    if (!isDeviceIndex(device) || !DevicesList[device]->hasHeader())
        return;
    for (int i = 0; i < 4; ++i)
        DevicesList[device]->EEPROM[2 + i] = bytes[i];
    Copies.SetActiveDeviceID(device, bytes);
}

void Project::MarkAsModified() {
    if (Modified)
        return;
    Modified = true;
    emit modifiedChanged(true);
}

void Project::clearModified() {
    if (!Modified)
        return;
    Modified = false;
    emit modifiedChanged(false);
}

void Project::clear() {
    ClearDevices();
    Library.clear();
    Store.UnloadAllDeviceInis();
    Copies.NewProj();
    ProjectFileName.clear();
    ProjMem.clear();
    rawUiScript.clear();
    ProjMem.clear();
    clearModified();
    emit cleared();
    emit activeCopyChanged();
}
