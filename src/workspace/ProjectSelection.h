#pragma once

#include "editor/project/DeviceKey.h"
#include "editor/tree/NodeId.h"

#include <QObject>

#include <vector>

class Project;

// The main window's selection in the object tree, as the tools read it: the
// selected node, the device whose sub-tree holds it and the devices below it.
// The main window sets the node on every change of the tree's selection.
class ProjectSelection : public QObject {
    Q_OBJECT
public:
    explicit ProjectSelection(const Project& project, QObject* parent = nullptr);

    // NoNode when nothing is selected.
    NodeId node() const;
    // The device whose sub-tree holds the node (the device node itself or one
    // of its items); a null key when there is none.
    DeviceKey device() const;
    // The devices of the node's group, subgroup or device, in list order;
    // empty when nothing is selected.
    std::vector<DeviceKey> devicesBelow() const;

    void setNode(NodeId node);

signals:
    void changed();

private:
    const Project& Proj;
    NodeId Node = NoNode;
};
