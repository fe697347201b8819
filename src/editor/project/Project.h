#pragma once

#include "editor/definitions/DefinitionStore.h"
#include "editor/library/DeviceLibrary.h"
#include "editor/project/DeviceItem.h"
#include "editor/project/ProjectCopies.h"
#include "editor/settings/AppSettings.h"
#include "editor/tree/ObjectTree.h"
#include "editor/tree/TreeImages.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// The project the editor works on: its devices, their definitions, the copies
// with their byte states, and the project-wide names. Windows get a reference
// to it; nothing else holds project state.
class Project : public QObject {
    Q_OBJECT
public:
    static constexpr int BroadcastFirst = 10;
    static constexpr int BroadcastCount = 10;

    explicit Project(QObject* parent = nullptr);
    ~Project() override;

    // --- devices -------------------------------------------------------
    int deviceCount() const { return int(DevicesList.size()); }
    TDeviceItem& device(int index) { return *DevicesList[index]; }
    const TDeviceItem& device(int index) const { return *DevicesList[index]; }
    bool isDeviceIndex(int index) const { return index >= 0 && index < deviceCount(); }
    // Appends a device and gives it an entry in every copy; returns its index.
    int appendDevice(std::unique_ptr<TDeviceItem> item, const Bytes& states);
    // Removes a device from the list, from every copy and, with its
    // sub-tree, from the object tree.
    void removeDevice(int index);
    int indexOfDeviceNode(NodeId node) const;
    // Removes a device node: its device when it has one, else the node alone.
    void DeleteDeviceNode(NodeId node);
    // Removes every device and every tree node (the address table too).
    void ClearDevices();
    // The first device whose address bytes 6-8 equal six hex digits
    // (group, subgroup, device); a pair that is not hex reads as 0. -1 for
    // another length or no match.
    int FindDeviceItemIndex(const QString& address) const;

    // --- image bytes and their states ---------------------------------
    // Writes one image byte and its state in every copy. Out-of-range
    // addresses are ignored: nothing is ever written outside an image.
    void SetEEPROMByte(int device, int address, quint8 value, quint8 kind);

    // --- copies --------------------------------------------------------
    ProjectCopies& copies() { return Copies; }
    const ProjectCopies& copies() const { return Copies; }
    // Appends a copy of the active one (IDs bytes 2-5 zero, nothing in sync).
    int addCopy(const QString& name);
    // Makes `index` active and writes its device IDs into every image.
    void activateCopy(int index);
    // Deletes a copy; when it is the active one, the one after it (or before
    // the last) is activated first. Returns the index to select afterwards,
    // or -1 when the copy cannot go (it is the only one, or out of range).
    int deleteCopy(int index);
    void renameCopy(int index, const QString& name);
    // Bytes 2-5 of the device ID in the active copy and the image.
    void setActiveDeviceId(int device, const std::array<quint8, 4>& bytes);

    // --- definitions ---------------------------------------------------
    DefinitionStore& store() { return Store; }
    const DefinitionStore& store() const { return Store; }

    // --- object tree, library and their images --------------------------
    ObjectTree& tree() { return Tree; }
    const ObjectTree& tree() const { return Tree; }
    DeviceLibrary& library() { return Library; }
    const DeviceLibrary& library() const { return Library; }
    // The tree's images live for the whole run: a new project keeps them.
    TreeImages& images() { return Images; }
    const TreeImages& images() const { return Images; }

    // --- project-wide names -------------------------------------------
    QStringList BroadcastNames; // entry c - 10 names broadcast c
    std::array<quint8, BroadcastCount> BroadcastExtraSize{};
    // The display name of the command or broadcast last selected in the tree,
    // which the send command dialog preselects.
    QString CurrentCmd2Exec;

    // --- program settings (not part of the project; a new project keeps them)
    AppSettings Settings;

    // --- file and state -----------------------------------------------
    QString ProjectFileName;
    QString ProjMem;     // the project memo, edited in the project options
    QString rawUiScript; // the user-interface maker's raw script
    bool isModified() const { return Modified; }
    void MarkAsModified();
    void clearModified();

    // The new-project reset: no devices, an empty tree and address table,
    // an empty library and definition store, one active copy "Original".
    // Broadcast names stay, as they always have.
    void clear();

signals:
    void modifiedChanged(bool modified);
    void activeCopyChanged();
    // The new-project reset has run: windows drop what they built for the
    // old project.
    void cleared();

private:
    std::vector<std::unique_ptr<TDeviceItem>> DevicesList;
    DefinitionStore Store;
    ProjectCopies Copies;
    ObjectTree Tree;
    DeviceLibrary Library;
    TreeImages Images;
    bool Modified = false;
};
