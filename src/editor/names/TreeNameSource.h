#pragma once

#include "editor/names/NameSource.h"
#include "editor/tree/NodeId.h"

class Project;

// Device, subgroup, group and sub-item texts straight from the object tree.
// A device whose node is gone gives empty texts, never another node's.
class TreeNameSource : public NameSource {
public:
    explicit TreeNameSource(const Project& project)
        : Proj(project) {}

    QString deviceText(int device) const override;
    QString subgroupText(int device) const override;
    QString groupText(int device) const override;
    QStringList subItemTexts(int device) const override;
    QStringList subItemChildTexts(int device, int subItem) const override;

private:
    NodeId deviceNode(int device) const;
    QStringList childTexts(NodeId node) const;

    const Project& Proj;
};
