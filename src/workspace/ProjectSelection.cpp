#include "workspace/ProjectSelection.h"

#include "editor/project/Project.h"
#include "link/programming/ProgrammerChoices.h"

ProjectSelection::ProjectSelection(const Project& project, QObject* parent)
    : QObject(parent)
    , project_(project) {}

NodeId ProjectSelection::node() const {
    // A node deleted since it was selected selects nothing.
    return project_.tree().contains(Node) ? Node : NoNode;
}

DeviceKey ProjectSelection::device() const {
    const NodeId deviceNode = project_.tree().ancestorAtLevel(node(), NodeKind::Device);
    return project_.keyOf(project_.indexOfDeviceNode(deviceNode));
}

std::vector<DeviceKey> ProjectSelection::devicesBelow() const {
    std::vector<DeviceKey> keys;
    const auto in = ProgrammerChoices::selectionFor(project_, node());
    if (!in)
        return keys;
    for (size_t d = 0; d < in->size(); ++d) {
        if ((*in)[d])
            keys.push_back(project_.keyOf(int(d)));
    }
    return keys;
}

void ProjectSelection::setNode(NodeId node) {
    if (node == Node)
        return;
    Node = node;
    emit changed();
}
