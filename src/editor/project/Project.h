#pragma once

#include "editor/definitions/DefinitionStore.h"
#include "editor/library/DeviceLibrary.h"
#include "editor/project/DeviceItem.h"
#include "editor/project/DeviceKey.h"
#include "editor/project/ProjectCopies.h"
#include "editor/tree/ObjectTree.h"
#include "editor/tree/TreeImages.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

// The project the editor works on: its devices, their definitions, the copies
// with their byte states, and the project-wide names. Windows get a reference
// to it; nothing else holds project state.
//
// Threading contract: the project lives on the thread that made it (the GUI
// thread) and only that thread touches it. A job on a worker thread works on
// a copy taken on this thread and sends its results back through queued
// calls. A touch from another thread is a fault: a debug build stops on it,
// and every build counts it (offThreadTouches) so that a test can check it.
//
// Views follow the project through its signals. Image bytes and byte states
// change only through the calls below, which announce the range they
// changed; the other fields of a device (its tree node, event lists,
// watches) are edited in place through device().
class Project : public QObject {
    Q_OBJECT
public:
    static constexpr int BroadcastFirst = 10;
    static constexpr int BroadcastCount = 10;

    explicit Project(QObject* parent = nullptr);
    ~Project() override;

    // --- devices -------------------------------------------------------
    int deviceCount() const {
        touch();
        return int(DevicesList.size());
    }
    TDeviceItem& device(int index) {
        touch();
        return *DevicesList[index];
    }
    const TDeviceItem& device(int index) const {
        touch();
        return *DevicesList[index];
    }
    bool isDeviceIndex(int index) const { return index >= 0 && index < deviceCount(); }
    // The key of the device at `index` (a null key for no device), and the
    // index of the device with `key` (-1 when it is gone).
    DeviceKey keyOf(int index) const;
    int indexOf(DeviceKey key) const;
    // Appends a device and gives it an entry in every copy; returns its index.
    int appendDevice(std::unique_ptr<TDeviceItem> item, const Bytes& states);
    // Removes a device from the list, from every copy and, with its
    // sub-tree, from the object tree.
    void removeDevice(int index);
    int indexOfDeviceNode(NodeId node) const;
    // Removes a device node: its device when it has one, else the node alone.
    void DeleteDeviceNode(NodeId node);
    // The first device whose address bytes 6-8 equal six hex digits
    // (group, subgroup, device); a pair that is not hex reads as 0. -1 for
    // another length or no match.
    int FindDeviceItemIndex(const QString& address) const;

    // --- image bytes and their states ---------------------------------
    // Writes one image byte and its state in every copy. Out-of-range
    // addresses are ignored: nothing is ever written outside an image.
    void SetEEPROMByte(int device, int address, quint8 value, quint8 kind);
    // The same for consecutive bytes from `first`, announced as one range.
    void setEEPROMBytes(int device, int first, const Bytes& values, quint8 kind);
    // Sets the byte states of the active copy from `first` on, as a job
    // reports what reached the device. Addresses outside the image are
    // ignored.
    void setActiveByteStates(int device, int first, const Bytes& states);
    void setActiveByteState(int device, int address, quint8 state) {
        setActiveByteStates(device, address, {state});
    }
    // A duplicated device takes the source's image and active states from
    // byte 9 on (as far as both images reach), not in sync.
    void duplicateDeviceData(int source, int destination);

    // A device's header (image bytes 0-8: its ID and address) with its entry
    // in every copy (ID and byte states), as it stands; and putting one
    // back. A run of typing in the address or ID field may store the values
    // it passes through, and one that ends where it began puts back what it
    // found, in-sync marks included, so that nothing needs programming again.
    // A device that is gone, or copies added or deleted meanwhile, get
    // nothing back. Announced as changes; marks nothing.
    struct DeviceHeaderRecord {
        DeviceKey key;
        std::array<quint8, ImageHeader::Size> header{};
        std::vector<TCopyDevice> copies; // in copy order
    };
    std::optional<DeviceHeaderRecord> headerRecord(int device) const;
    void restoreHeaderRecord(const DeviceHeaderRecord& record);

    // --- copies --------------------------------------------------------
    const ProjectCopies& copies() const {
        touch();
        return Copies;
    }
    // Appends a copy of the active one (IDs bytes 2-5 zero, nothing in sync).
    int addCopy(const QString& name);
    // Makes `index` active and writes its device IDs into every image.
    void activateCopy(int index);
    // Deletes a copy; when it is the active one, the one after it (or before
    // the last) is activated first. Returns the index to select afterwards,
    // or -1 when the copy cannot go (it is the only one, or out of range).
    int deleteCopy(int index);
    // Any name, however long: the copies edit stops typing at its bound,
    // but a name read from a file is kept whole.
    bool renameCopy(int index, const QString& name);
    // Bytes 2-5 of the device ID in the active copy and the image.
    void setActiveDeviceId(int device, const std::array<quint8, 4>& bytes);
    // The copies of an opened project, replacing the entries the devices got
    // when they were appended.
    void assignCopies(std::vector<TProjectCopy> copies, int active);

    // --- definitions ---------------------------------------------------
    DefinitionStore& store() {
        touch();
        return Store;
    }
    const DefinitionStore& store() const {
        touch();
        return Store;
    }

    // --- object tree, library and their images --------------------------
    ObjectTree& tree() {
        touch();
        return Tree;
    }
    const ObjectTree& tree() const {
        touch();
        return Tree;
    }
    DeviceLibrary& library() {
        touch();
        return Library;
    }
    const DeviceLibrary& library() const {
        touch();
        return Library;
    }
    // The tree's images live for the whole run: a new project keeps them.
    TreeImages& images() {
        touch();
        return Images;
    }
    const TreeImages& images() const {
        touch();
        return Images;
    }

    // --- project-wide names -------------------------------------------
    // Entry c - 10 names broadcast c.
    const QStringList& broadcastNames() const {
        touch();
        return BroadcastNames;
    }
    // The data size of broadcast `code` (10-19), 0 for any other code.
    int broadcastExtraSize(int code) const;
    void setBroadcastName(int code, const QString& name);
    void setBroadcastExtraSize(int code, quint8 size);
    // The display name of the command or broadcast last selected in the tree,
    // which the send command dialog preselects.
    QString currentCmd2Exec() const {
        touch();
        return CurrentCmd2Exec;
    }
    void setCurrentCmd2Exec(const QString& text);

    // --- file and state -----------------------------------------------
    QString fileName() const {
        touch();
        return ProjectFileName;
    }
    void setFileName(const QString& fileName);
    // The project memo, edited in the project options; any text, however
    // long (the options' editor stops typing at its bound).
    QString memo() const {
        touch();
        return ProjMem;
    }
    void setMemo(const QString& text);
    // The user-interface maker's raw script.
    QString rawUiScript() const {
        touch();
        return RawUiScript;
    }
    void setRawUiScript(const QString& text);
    bool isModified() const {
        touch();
        return Modified;
    }
    void MarkAsModified();
    void clearModified();

    // The new-project reset: no devices, an empty tree and address table,
    // an empty library and definition store, one active copy "Original".
    // Broadcast names stay, as they always have.
    void clear();

    // How often the project was touched from a thread other than its own.
    int offThreadTouches() const { return OffThreadTouches.load(); }

signals:
    // Image bytes [first, first + count) of a device changed.
    void deviceImageChanged(int device, int first, int count);
    // Byte states [first, first + count) of a device changed (in the active copy or in all).
    void byteStatesChanged(int device, int first, int count);
    void deviceAdded(int device);
    // The device that was at `device` is gone; later devices moved up by one.
    void deviceRemoved(int device, DeviceKey key);
    void memoChanged();
    void rawScriptChanged();
    // A copy was added, renamed or deleted, or the copies were replaced.
    void copiesChanged();
    // Another copy is active: every device's ID bytes and byte states changed.
    void activeCopyChanged();
    // The new-project reset has run: windows drop what they built for the
    // old project.
    void cleared();
    void modifiedChanged(bool modified);

private:
    void touch() const {
        if (QThread::currentThread() != thread()) [[unlikely]]
            touchedOffThread();
    }
    void touchedOffThread() const;
    void setEEPROMBytes(int device, int first, const quint8* values, int size, quint8 kind);
    // Removes every device and every tree node (the address table too).
    void ClearDevices();
    // The range [first, first + count) clipped to the device's image; count
    // 0 when nothing of it is inside.
    std::pair<int, int> clip(int device, int first, int count) const;

    std::vector<std::unique_ptr<TDeviceItem>> DevicesList;
    std::vector<DeviceKey> Keys; // parallel to DevicesList
    quint64 LastKey = 0;         // never reset: a key is not given twice in a run
    DefinitionStore Store;
    ProjectCopies Copies;
    ObjectTree Tree;
    DeviceLibrary Library;
    TreeImages Images;
    QStringList BroadcastNames;
    std::array<quint8, BroadcastCount> BroadcastExtraSize{};
    QString CurrentCmd2Exec;
    QString ProjectFileName;
    QString ProjMem;
    QString RawUiScript;
    bool Modified = false;
    mutable std::atomic<int> OffThreadTouches{0};
};
