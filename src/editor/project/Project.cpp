/*
 * Keeps the editor's devices, their keys and their entries in every copy in step, and announces
 * each change through the project's signals. Each device is owned by DevicesList, with its
 * DeviceKey at the same index in Keys and its entry at the same index in every copy of Copies;
 * appending, removing and clearing change all three together. Image writes pass through clip, so
 * nothing lands outside an image, and then update the byte states through Copies. Most entry
 * points reach touch(), directly or through deviceCount(), which reports a call from a thread
 * other than the project's own.
 */
#include "editor/project/Project.h"

#include "common/HexText.h"
#include "editor/project/ByteState.h"

#include <QDebug>

#include <algorithm>

Project::Project(QObject* parent)
    : QObject(parent) {
    // One empty name per broadcast, so that setBroadcastName can index any code from
    // BroadcastFirst to BroadcastFirst + BroadcastCount - 1 (10 to 19).
    for (int i = 0; i < BroadcastCount; ++i)
        BroadcastNames.append(QString());
}

Project::~Project() = default;

void Project::touchedOffThread() const {
    // The count rises before the assertion, so a release build, where Q_ASSERT_X does nothing,
    // still counts the touch and warns.
    ++OffThreadTouches;
    Q_ASSERT_X(false, "Project", "touched from a thread other than its own");
    qWarning("Project touched from a thread other than its own");
}

DeviceKey Project::keyOf(int index) const {
    // Any index outside the list gives the null key (value 0); real keys start at 1, since
    // appendDevice increments LastKey before using it.
    return isDeviceIndex(index) ? Keys[size_t(index)] : DeviceKey();
}

int Project::indexOf(DeviceKey key) const {
    touch();
    // Keys are handed out in turn and devices only appended or removed, so
    // the list is in ascending order.
    const auto it = std::lower_bound(Keys.begin(), Keys.end(), key);
    // Example: keys {1, 3, 4} after the device with key 2 was removed: key 3 gives index 1, while
    // key 2 lands on 3, differs, and gives -1.
    return it == Keys.end() || *it != key ? -1 : int(it - Keys.begin());
}

int Project::appendDevice(std::unique_ptr<TDeviceItem> item, const Bytes& states) {
    touch();
    DeviceId id{};
    // The first six image bytes become the device's ID in every copy; a shorter image leaves the
    // remaining ID bytes zero.
    for (int i = 0; i < 6 && i < int(item->EEPROM.size()); ++i)
        id[i] = item->EEPROM[i];
    DevicesList.push_back(std::move(item));
    // LastKey is never reset, so a removed device's key is never handed to a new one.
    Keys.push_back(DeviceKey(++LastKey));
    Copies.AddNewDevice(id, states);
    const int index = deviceCount() - 1;
    // The device, its key and its copy entries all exist before deviceAdded, so a handler can read
    // everything at `index`.
    emit deviceAdded(index);
    return index;
}

void Project::removeDevice(int index) {
    if (!isDeviceIndex(index))
        return;
    const NodeId node = DevicesList[index]->TreeNode;
    // The key is read before erasing, so deviceRemoved can tell holders of that key that it is
    // gone.
    const DeviceKey key = Keys[size_t(index)];
    DevicesList.erase(DevicesList.begin() + index);
    Keys.erase(Keys.begin() + index);
    Copies.DeleteDevice(index);
    Tree.removeNode(node);
    emit deviceRemoved(index, key);
}

void Project::DeleteDeviceNode(NodeId node) {
    const int index = indexOfDeviceNode(node);
    // A node with no device is removed from the tree directly; otherwise removeDevice removes the
    // node along with the device.
    if (index < 0)
        Tree.removeNode(node);
    else
        removeDevice(index);
}

void Project::ClearDevices() {
    // The copies keep their names; only their device entries go with the devices.
    for (int d = deviceCount() - 1; d >= 0; --d) {
        Copies.DeleteDevice(d);
        const DeviceKey key = Keys[size_t(d)];
        DevicesList.pop_back();
        Keys.pop_back();
        emit deviceRemoved(d, key);
    }
    Tree.clear();
}

int Project::FindDeviceItemIndex(const QString& address) const {
    if (address.size() != 6)
        return -1;
    std::array<int, 3> bytes{};
    for (int i = 0; i < 3; ++i) {
        // Example: "0A1B2C" gives 10, 27 and 44, compared with the image's group, subgroup and
        // device bytes; a negative result from hexPairValue reads as 0.
        bytes[i] = std::max(0, hexPairValue(QStringView(address).mid(2 * i, 2)));
    }
    for (int d = 0; d < deviceCount(); ++d) {
        const Bytes& image = DevicesList[d]->EEPROM;
        // Images shorter than the header are skipped, since the three address bytes are not in
        // them.
        if (image.size() >= ImageHeader::Size && image[ImageHeader::Group] == bytes[0] &&
            image[ImageHeader::Subgroup] == bytes[1] && image[ImageHeader::Device] == bytes[2])
            return d;
    }
    return -1;
}

int Project::indexOfDeviceNode(NodeId node) const {
    // NoNode never matches, not even a device whose TreeNode is NoNode.
    if (node == NoNode)
        return -1;
    for (int i = 0; i < deviceCount(); ++i) {
        if (DevicesList[i]->TreeNode == node)
            return i;
    }
    return -1;
}

std::pair<int, int> Project::clip(int device, int first, int count) const {
    if (!isDeviceIndex(device) || first < 0 || count <= 0)
        return {first, 0};
    const int size = int(DevicesList[device]->EEPROM.size());
    // Example: a 100-byte image with first 98 and count 5 gives {98, 2}; first 120 gives min(125,
    // 100) - 120 = -20, so count 0.
    return {first, std::max(0, std::min(first + count, size) - first)};
}

void Project::SetEEPROMByte(int device, int address, quint8 value, quint8 kind) {
    setEEPROMBytes(device, address, &value, 1, kind);
}

void Project::setEEPROMBytes(int device, int first, const Bytes& values, quint8 kind) {
    setEEPROMBytes(device, first, values.data(), int(values.size()), kind);
}

void Project::setEEPROMBytes(int device, int first, const quint8* values, int size, quint8 kind) {
    const auto [from, count] = clip(device, first, size);
    if (count == 0)
        return;
    Bytes& image = DevicesList[device]->EEPROM;
    // Every byte in the range gets its state written, even when its value is unchanged;
    // setByteState keeps the in-sync mark only for an unchanged value of the same kind.
    for (int k = 0; k < count; ++k) {
        quint8& byte = image[size_t(from + k)];
        const bool changed = byte != values[k];
        byte = values[k];
        Copies.setByteState(device, from + k, changed, kind);
    }
    emit deviceImageChanged(device, from, count);
    emit byteStatesChanged(device, from, count);
}

void Project::setActiveByteStates(int device, int first, const Bytes& states) {
    const auto [from, count] = clip(device, first, int(states.size()));
    if (count == 0)
        return;
    // Only the states that fall inside the image are passed on.
    Copies.SetActiveEEByteStates(device, from, std::span(states).first(size_t(count)));
    emit byteStatesChanged(device, from, count);
}

void Project::duplicateDeviceData(int source, int destination) {
    if (!isDeviceIndex(source) || !isDeviceIndex(destination))
        return;
    const Bytes& from = DevicesList[source]->EEPROM;
    Bytes& to = DevicesList[destination]->EEPROM;
    const int common = int(std::min(from.size(), to.size()));
    // Header bytes (0 to ImageHeader::Size - 1) keep the destination's own ID and address; nothing
    // happens when the shorter image ends at or before the header.
    if (common <= ImageHeader::Size)
        return;
    std::copy(from.begin() + ImageHeader::Size, from.begin() + common, to.begin() + ImageHeader::Size);
    Copies.DuplicateDevice(source, destination);
    emit deviceImageChanged(destination, ImageHeader::Size, common - ImageHeader::Size);
    emit byteStatesChanged(destination, ImageHeader::Size, int(to.size()) - ImageHeader::Size);
}

std::optional<Project::DeviceHeaderRecord> Project::headerRecord(int device) const {
    if (!isDeviceIndex(device) || !DevicesList[device]->hasHeader())
        return std::nullopt;
    DeviceHeaderRecord record;
    // The record holds the key, not the index, so restoreHeaderRecord finds the device even after
    // devices before it were removed.
    record.key = Keys[size_t(device)];
    const Bytes& image = DevicesList[device]->EEPROM;
    std::copy_n(image.begin(), ImageHeader::Size, record.header.begin());
    record.copies = Copies.deviceEntries(device);
    return record;
}

void Project::restoreHeaderRecord(const DeviceHeaderRecord& record) {
    const int device = indexOf(record.key);
    // Stale records (device gone, or a different number of copies) are dropped without any change.
    if (device < 0 || record.copies.size() != size_t(Copies.count()))
        return;
    Bytes& image = DevicesList[device]->EEPROM;
    std::copy(record.header.begin(), record.header.end(), image.begin());
    Copies.setDeviceEntries(device, record.copies);
    emit deviceImageChanged(device, 0, ImageHeader::Size);
    // The restored entries carry states for the whole image, so the state change covers every
    // byte; MarkAsModified is not called.
    emit byteStatesChanged(device, 0, int(image.size()));
}

int Project::addCopy(const QString& name) {
    touch();
    std::vector<std::array<quint8, 2>> idStart;
    idStart.reserve(DevicesList.size());
    for (const auto& d : DevicesList) {
        // Each device's image bytes 0 and 1 seed the new copy's ID; an image shorter than two
        // bytes gives zeros.
        std::array<quint8, 2> start{};
        if (d->EEPROM.size() >= 2)
            start = {d->EEPROM[0], d->EEPROM[1]};
        idStart.push_back(start);
    }
    const int index = Copies.AddNewCopy(name, idStart);
    emit copiesChanged();
    return index;
}

void Project::activateCopy(int index) {
    touch();
    // Invalid or already active copies return before any signal or modified mark.
    if (index < 0 || index >= Copies.count() || index == Copies.activeCopy())
        return;
    Copies.setActive(index);
    for (int d = 0; d < deviceCount(); ++d) {
        const DeviceId& id = Copies.activeDeviceId(d);
        Bytes& image = DevicesList[d]->EEPROM;
        // The new copy's IDs are written into image bytes 0-5 without deviceImageChanged;
        // activeCopyChanged stands for that change.
        for (int i = 0; i < 6 && i < int(image.size()); ++i)
            image[i] = id[i];
    }
    MarkAsModified();
    emit activeCopyChanged();
}

int Project::deleteCopy(int index) {
    touch();
    if (Copies.count() <= 1 || index < 0 || index >= Copies.count())
        return -1;
    // Example: three copies, active 2, deleting 2 activates 1 (3 is out of range), removes 2, and
    // returns 1, the last remaining copy.
    if (index == Copies.activeCopy())
        activateCopy(index + 1 < Copies.count() ? index + 1 : index - 1);
    Copies.removeInactive(index);
    MarkAsModified();
    emit copiesChanged();
    return index < Copies.count() ? index : Copies.count() - 1;
}

bool Project::renameCopy(int index, const QString& name) {
    touch();
    if (index < 0 || index >= Copies.count())
        return false;
    // The name is stored without any length check.
    Copies.rename(index, name);
    MarkAsModified();
    emit copiesChanged();
    return true;
}

void Project::setActiveDeviceId(int device, const std::array<quint8, 4>& bytes) {
    if (!isDeviceIndex(device) || !DevicesList[device]->hasHeader())
        return;
    for (int i = 0; i < 4; ++i)
        DevicesList[device]->EEPROM[2 + i] = bytes[i];
    Copies.SetActiveDeviceID(device, bytes);
    emit deviceImageChanged(device, 2, 4);
    // The whole device must be programmed again.
    emit byteStatesChanged(device, 0, int(DevicesList[device]->EEPROM.size()));
}

void Project::assignCopies(std::vector<TProjectCopy> copies, int active) {
    touch();
    Copies.assign(std::move(copies), active);
    emit copiesChanged();
    emit activeCopyChanged();
}

int Project::broadcastExtraSize(int code) const {
    touch();
    const int i = code - BroadcastFirst;
    // Example: code 12 reads entry 2; codes 9 and 20 fall outside and give 0.
    return i >= 0 && i < BroadcastCount ? BroadcastExtraSize[size_t(i)] : 0;
}

void Project::setBroadcastName(int code, const QString& name) {
    touch();
    const int i = code - BroadcastFirst;
    if (i >= 0 && i < BroadcastCount)
        BroadcastNames[i] = name;
}

void Project::setBroadcastExtraSize(int code, quint8 size) {
    touch();
    const int i = code - BroadcastFirst;
    if (i >= 0 && i < BroadcastCount)
        BroadcastExtraSize[size_t(i)] = size;
}

void Project::setCurrentCmd2Exec(const QString& text) {
    touch();
    CurrentCmd2Exec = text;
}

void Project::setFileName(const QString& fileName) {
    touch();
    ProjectFileName = fileName;
}

void Project::setMemo(const QString& text) {
    touch();
    // Signals only when the text changes.
    if (ProjMem != text) {
        ProjMem = text;
        emit memoChanged();
    }
}

void Project::setRawUiScript(const QString& text) {
    touch();
    if (RawUiScript == text)
        return;
    RawUiScript = text;
    emit rawScriptChanged();
}

void Project::MarkAsModified() {
    touch();
    // Signals only when the flag changes value.
    if (Modified)
        return;
    Modified = true;
    emit modifiedChanged(true);
}

void Project::clearModified() {
    touch();
    if (!Modified)
        return;
    Modified = false;
    emit modifiedChanged(false);
}

void Project::clear() {
    touch();
    // Devices go before Copies.NewProj, because ClearDevices erases each device's entry from the
    // copies, which must still hold them.
    ClearDevices();
    Library.clear();
    Store.UnloadAllDeviceInis();
    Copies.NewProj();
    ProjectFileName.clear();
    setMemo({});
    setRawUiScript({});
    clearModified();
    emit cleared();
    emit copiesChanged();
    emit activeCopyChanged();
}
