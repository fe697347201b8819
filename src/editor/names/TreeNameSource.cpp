#include "editor/names/TreeNameSource.h"

#include "editor/project/Project.h"
#include "editor/tree/ObjectTree.h"

NodeId TreeNameSource::deviceNode(int device) const {
    if (!Proj.isDeviceIndex(device))
        return NoNode;
    const NodeId node = Proj.device(device).TreeNode;
    return Proj.tree().contains(node) ? node : NoNode;
}

QStringList TreeNameSource::childTexts(NodeId node) const {
    QStringList texts;
    if (node == NoNode)
        return texts;
    for (const NodeId child : Proj.tree().children(node))
        texts.append(Proj.tree().text(child));
    return texts;
}

QString TreeNameSource::deviceText(int device) const {
    const NodeId node = deviceNode(device);
    return node == NoNode ? QString() : Proj.tree().text(node);
}

QString TreeNameSource::subgroupText(int device) const {
    const NodeId node = deviceNode(device);
    return node == NoNode ? QString() : Proj.tree().text(Proj.tree().parent(node));
}

QString TreeNameSource::groupText(int device) const {
    const NodeId node = deviceNode(device);
    if (node == NoNode)
        return QString();
    const ObjectTree& tree = Proj.tree();
    return tree.text(tree.parent(tree.parent(node)));
}

QStringList TreeNameSource::subItemTexts(int device) const {
    return childTexts(deviceNode(device));
}

QStringList TreeNameSource::subItemChildTexts(int device, int subItem) const {
    const NodeId node = deviceNode(device);
    if (node == NoNode)
        return {};
    return childTexts(Proj.tree().child(node, subItem));
}
