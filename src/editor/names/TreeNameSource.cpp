#include "editor/names/TreeNameSource.h"

#include "editor/project/Project.h"
#include "editor/tree/ObjectTree.h"

NodeId TreeNameSource::deviceNode(int device) const {
    if (!project_.isDeviceIndex(device))
        return NoNode;
    const NodeId node = project_.device(device).TreeNode;
    return project_.tree().contains(node) ? node : NoNode;
}

QStringList TreeNameSource::childTexts(NodeId node) const {
    QStringList texts;
    if (node == NoNode)
        return texts;
    for (const NodeId child : project_.tree().children(node))
        texts.append(project_.tree().text(child));
    return texts;
}

QString TreeNameSource::deviceText(int device) const {
    const NodeId node = deviceNode(device);
    return node == NoNode ? QString() : project_.tree().text(node);
}

QString TreeNameSource::subgroupText(int device) const {
    const NodeId node = deviceNode(device);
    return node == NoNode ? QString() : project_.tree().text(project_.tree().parent(node));
}

QString TreeNameSource::groupText(int device) const {
    const NodeId node = deviceNode(device);
    if (node == NoNode)
        return QString();
    const ObjectTree& tree = project_.tree();
    return tree.text(tree.parent(tree.parent(node)));
}

QStringList TreeNameSource::subItemTexts(int device) const {
    return childTexts(deviceNode(device));
}

QStringList TreeNameSource::subItemChildTexts(int device, int subItem) const {
    const NodeId node = deviceNode(device);
    if (node == NoNode)
        return {};
    return childTexts(project_.tree().child(node, subItem));
}
