#pragma once

#include "editor/names/NameSource.h"

class Project;

// Node texts made from the bus address alone (the group, subgroup and device
// numbers), for places that name devices before an object tree exists.
class AddressNameSource : public NameSource {
public:
    explicit AddressNameSource(const Project& project)
        : Proj(project) {}

    QString deviceText(int device) const override;
    QString subgroupText(int device) const override;
    QString groupText(int device) const override;
    QStringList subItemTexts(int) const override { return {}; }
    QStringList subItemChildTexts(int, int) const override { return {}; }

private:
    QString addressByte(int device, int offset) const;

    const Project& Proj;
};
