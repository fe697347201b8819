#pragma once

#include "editor/names/NameSource.h"
#include "editor/tree/NodeId.h"

class Project;

// Device, subgroup, group and sub-item texts straight from the object tree.
// A device whose node is gone gives empty texts, never another node's.
class TreeNameSource : public NameSource {
public:
    // Whole texts, for names that are written (files, the bus monitor's
    // rows); or each text of a group, subgroup, device or sub-item as a
    // window shows it (ShownText.h), made from its beginning only, for
    // names that are only shown. The items under a sub-item, found by name,
    // are whole in both.
    enum class Texts { Whole, Shown };

    explicit TreeNameSource(const Project& project, Texts texts = Texts::Whole)
        : Proj(project)
        , Kind(texts) {}

    QString deviceText(int device) const override;
    QString subgroupText(int device) const override;
    QString groupText(int device) const override;
    QStringList subItemTexts(int device) const override;
    QStringList subItemChildTexts(int device, int subItem) const override;

private:
    NodeId deviceNode(int device) const;
    QStringList childTexts(NodeId node, Texts kind) const;
    QString textOf(NodeId node, Texts kind) const;
    QString textOf(NodeId node) const;

    const Project& Proj;
    Texts Kind;
};
