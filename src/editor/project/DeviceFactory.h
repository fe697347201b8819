#pragma once

#include "common/Bytes.h"
#include "editor/tree/NodeId.h"
#include "editor/tree/NodeTexts.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

class EditorPrompts;
class ObjectTree;
class Project;
struct TDeviceItem;

// Makes the devices of a project from their definitions: a new device with
// its first image and byte states, the rebuild of a device read from a file,
// and the duplicate of a device. Every definition place is checked against
// the image, so a malformed definition can never make us read or write
// outside it: an item whose place does not fit is skipped.
class DeviceFactory {
public:
    // `prompts` may be null; warnings are then dropped.
    explicit DeviceFactory(Project& project, EditorPrompts* prompts = nullptr);

    // A new device of a loaded type as the last device of the subgroup of
    // `selected` (the subgroup itself or any node below it). Returns its
    // device index, or -1 when the type is not loaded or there is no
    // subgroup. The device has its entries in every copy when this returns.
    int createDevice(const QString& typeName, NodeId selected);

    // For the project reader: the device at `deviceIndex` has its image,
    // `EventSameAs`, `DeviceType` and `TreeNode` from the file. Computes what
    // the file does not store and builds the node's sub-tree; the image, the
    // states and the copies are left alone. False when the device, its node
    // or its definition is missing.
    bool setUpOpenedDevice(int deviceIndex);

    // Copies the device of `sourceNode` into a new device of its type, as the
    // last device of the same subgroup. Returns the new device index, or -1.
    int duplicateDevice(NodeId sourceNode);

    // Node texts from `source` onto `destination` and, position by position,
    // onto their children as far as both have them.
    static void CopyNodeTexts(ObjectTree& tree, NodeId source, NodeId destination);

    // The child-list slots of a device's sub-tree (see ChildLists), so that
    // an open can make room for all of its lists at once.
    std::size_t subTreeListSlots(const QString& typeName);
    // The most texts a device's sub-tree shows (one per node it makes).
    NodeTexts::Room subTreeTexts(const QString& typeName);

private:
    // New mode writes defaults into `states` and the image; open mode
    // (null `states`) only computes the device's layout fields.
    void setUpImage(TDeviceItem& device, Bytes* states) const;
    void buildSubTree(NodeId deviceNode, const QString& typeName);
    // What building a type's sub-tree does, in order: the nodes it makes
    // (each with the step that made its parent, -1 for the device) and the
    // broadcast names it sets. Read from the definition once per factory:
    // opening a project builds the same sub-tree for every device of a type,
    // and the definitions cannot change meanwhile.
    struct SubTreeStep {
        int parent = -1;
        QString text;
        int image = -1;
        int state = -1;
        int itemIndex = -1;
        int broadcast = -1; // a broadcast code to name instead of a node
        quint8 broadcastExtra = 0;
        int children = 0; // the nodes made below it
    };
    struct SubTreePlan {
        std::vector<SubTreeStep> steps;
        int deviceChildren = 0;
        // What the sub-tree's child lists take of the tree's list array.
        std::size_t listSlots = 0;
    };
    SubTreePlan planSubTree(const QString& typeName);
    const SubTreePlan& planFor(const QString& typeName);
    // The fields an opened device's layout gives it (what setUpImage sets
    // without `states`) follow from its type and its image's size alone:
    // worked out once per type and factory too.
    struct OpenedLayout {
        qsizetype imageSize = 0;
        quint8 tvnwBufferSize = 0;
        QList<quint16> bytesToZero;
        quint16 freeStart = 0;

        static OpenedLayout of(const TDeviceItem& device);
        void applyTo(TDeviceItem& device) const;
    };
    // The text itself, or an equal one made before: every device of a type
    // gets the same node texts, and they then share one copy.
    QString shared(const QString& text);

    Project& Proj;
    EditorPrompts* Prompts;
    QSet<QString> Texts; // the node texts this factory made
    QHash<QString, SubTreePlan> Plans;
    QHash<QString, OpenedLayout> Layouts;
};
