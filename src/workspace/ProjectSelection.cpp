/*
 * Keeps the selected node and derives the rest on each call. node() checks that the node is still
 * in the project's tree, and device() and devicesBelow() are built from node(). setNode signals
 * changed only when the node differs.
 */
#include "workspace/ProjectSelection.h"

#include "editor/project/Project.h"
#include "link/programming/ProgrammerChoices.h"

ProjectSelection::ProjectSelection(const Project& project, QObject* parent)
    : QObject(parent)
    , Proj(project) {}

NodeId ProjectSelection::node() const {
    // A node deleted since it was selected selects nothing.
    return Proj.tree().contains(Node) ? Node : NoNode;
}

DeviceKey ProjectSelection::device() const {
    const NodeId deviceNode = Proj.tree().ancestorAtLevel(node(), NodeKind::Device);
    return Proj.keyOf(Proj.indexOfDeviceNode(deviceNode));
}

std::vector<DeviceKey> ProjectSelection::devicesBelow() const {
    std::vector<DeviceKey> keys;
    const auto in = ProgrammerChoices::selectionFor(Proj, node());
    if (!in)
        return keys;
    // `in` holds one flag per device index; each set flag adds that index's key, so the keys come
    // out in index order.
    for (size_t d = 0; d < in->size(); ++d) {
        if ((*in)[d])
            keys.push_back(Proj.keyOf(int(d)));
    }
    return keys;
}

void ProjectSelection::setNode(NodeId node) {
    if (node == Node)
        return;
    Node = node;
    emit changed();
}
