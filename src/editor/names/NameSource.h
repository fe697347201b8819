#pragma once

#include <QString>
#include <QStringList>

// The texts of a device's nodes in the object tree, as the names of commands,
// addresses and warning lines need them. The object tree implements it; the
// model code and its tests depend only on this.
class NameSource {
public:
    virtual ~NameSource() = default;

    // The device node, its parent (the subgroup) and grandparent (the group).
    virtual QString deviceText(int device) const = 0;
    virtual QString subgroupText(int device) const = 0;
    virtual QString groupText(int device) const = 0;
    // The device node's children (the sub-items), in order.
    virtual QStringList subItemTexts(int device) const = 0;
    // The children of one sub-item node, in order.
    virtual QStringList subItemChildTexts(int device, int subItem) const = 0;
};
