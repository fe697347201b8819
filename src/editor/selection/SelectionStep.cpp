#include "editor/selection/SelectionStep.h"

#include "common/HexText.h"
#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"
#include "editor/selection/SelectionText.h"

#include <vector>

namespace {

// Up from the node to the device node, through sub-items and items only.
NodeId deviceNodeOf(const ObjectTree& tree, NodeId node) {
    while (tree.level(node) > 2)
        node = tree.parent(node);
    return tree.level(node) == 2 ? node : NoNode;
}

void fillGeneral(const Project& project, SelectionView& v) {
    const ObjectTree& tree = project.tree();
    // A text past the name edit's bound is only shown, cut: its beginning,
    // one character past the bound, makes a name that the edit cannot take,
    // without a copy of the whole text.
    const SelectionText::NodeName split = SelectionText::splitNodeName(tree.text(v.node, NodeTextBound + 1));
    v.name = split.name;
    v.placeholder = split.tag;
    v.iconEnabled = v.level != 2;
    if (v.level < 3) {
        v.addressShown = true;
        std::vector<int> parents;
        for (int l = 0; l < v.level; ++l)
            parents.push_back(std::max(0, tree.GetObjectAddress(tree.ancestorAtLevel(v.node, l))));
        v.addressPrefix = SelectionText::addressPrefix(parents);
        v.address = tree.GetObjectAddress(v.node);
    }
    if (v.level == 2 && v.SelectedDeviceIndex >= 0) {
        const TDeviceItem& device = project.device(v.SelectedDeviceIndex);
        if (device.hasHeader()) {
            v.deviceIdShown = true;
            v.idPrefix = hexByte(device.EEPROM[0]) + hexByte(device.EEPROM[1]);
            v.idDigits = SelectionText::deviceIdDigits(device.EEPROM);
        }
        v.description = project.store().ReadDeviceIniString(device.DeviceType, QStringLiteral("General"),
                                                            QStringLiteral("Description"), QString());
    }
}

} // namespace

ItemPanelKind itemPanelFor(int image) {
    switch (image) {
    case TreeImage::Event:
        return ItemPanelKind::Event;
    case TreeImage::Command:
        return ItemPanelKind::Command;
    case TreeImage::Broadcast:
    case TreeImage::BroadcastOut:
        return ItemPanelKind::Broadcast;
    case TreeImage::PublicVar:
        return ItemPanelKind::Variable;
    case TreeImage::Watch:
        return ItemPanelKind::Watch;
    default:
        return ItemPanelKind::None;
    }
}

SelectionView selectionView(const Project& project, NodeId node) {
    const ObjectTree& tree = project.tree();
    SelectionView v;
    if (!tree.contains(node))
        return v;
    v.node = node;
    v.level = tree.level(node);
    v.kind = tree.NodeKind(node);
    const NodeId deviceNode = deviceNodeOf(tree, node);
    if (deviceNode != NoNode)
        v.SelectedDeviceIndex = project.indexOfDeviceNode(deviceNode);
    const bool hasDevice = v.SelectedDeviceIndex >= 0;

    const int state = tree.stateIndex(node);
    v.general = v.kind == NodeKind::SubItem ? state > 0 && state != NodeState::Nested : v.level < 3;
    if (v.general)
        fillGeneral(project, v);

    if (v.kind == NodeKind::SubItem && hasDevice) {
        v.propertySubItem = tree.itemIndex(node);
        if (tree.image(tree.parent(node)) == TreeImage::SubItemB) {
            const TDeviceItem& device = project.device(v.SelectedDeviceIndex);
            // A button made from its definition knows its number; one that
            // does not falls back to its place among its siblings.
            const int number = tree.itemIndex(node) >= 0 ? tree.itemIndex(node) : tree.row(node);
            v.pushButton =
                PushButtonRecord::read(project.store(), device.DeviceType, number, int(device.EEPROM.size()));
            // A push button is no SubItems entry: it has no property panel.
            v.propertySubItem = -1;
        }
    }
    if (v.kind < NodeKind::Item || !hasDevice)
        return v;

    NodeId item = node;
    while (tree.NodeKind(item) >= NodeKind::ListGroup)
        item = tree.parent(item);
    v.itemNode = item;
    v.itemPanel = itemPanelFor(tree.image(item));
    return v;
}
