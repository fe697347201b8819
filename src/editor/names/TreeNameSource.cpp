/*
 * Reads a device's texts from the object tree through the device's TreeNode. deviceNode checks
 * that the index is a device and that its node is still in the tree; every public method returns
 * empty text or lists when it is not. The subgroup and group are the device node's parent and
 * grandparent. Kind picks shown or whole texts for device, subgroup, group and sub-item names, but
 * the items under a sub-item are always read whole.
 */
#include "editor/names/TreeNameSource.h"

#include "editor/project/Project.h"
#include "editor/tree/ObjectTree.h"

NodeId TreeNameSource::deviceNode(int device) const {
    if (!Proj.isDeviceIndex(device))
        return NoNode;
    const NodeId node = Proj.device(device).TreeNode;
    // Checking contains keeps a stale node id of a removed device from being read.
    return Proj.tree().contains(node) ? node : NoNode;
}

QString TreeNameSource::textOf(NodeId node, Texts kind) const {
    return kind == Texts::Shown ? Proj.tree().shownText(node) : Proj.tree().text(node);
}

QString TreeNameSource::textOf(NodeId node) const {
    return textOf(node, Kind);
}

QStringList TreeNameSource::childTexts(NodeId node, Texts kind) const {
    QStringList texts;
    if (node == NoNode)
        return texts;
    for (const NodeId child : Proj.tree().children(node))
        texts.append(textOf(child, kind));
    return texts;
}

QString TreeNameSource::deviceText(int device) const {
    const NodeId node = deviceNode(device);
    return node == NoNode ? QString() : textOf(node);
}

QString TreeNameSource::subgroupText(int device) const {
    const NodeId node = deviceNode(device);
    return node == NoNode ? QString() : textOf(Proj.tree().parent(node));
}

QString TreeNameSource::groupText(int device) const {
    const NodeId node = deviceNode(device);
    if (node == NoNode)
        return QString();
    const ObjectTree& tree = Proj.tree();
    return textOf(tree.parent(tree.parent(node)));
}

QStringList TreeNameSource::subItemTexts(int device) const {
    return childTexts(deviceNode(device), Kind);
}

QStringList TreeNameSource::subItemChildTexts(int device, int subItem) const {
    const NodeId node = deviceNode(device);
    if (node == NoNode)
        return {};
    // Items are found by these texts, which their definition gives: whole.
    return childTexts(Proj.tree().child(node, subItem), Texts::Whole);
}
