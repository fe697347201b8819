#pragma once

#include "editor/project/Project.h"
#include "editor/tree/NodeId.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The project as a run of typing in the address or device ID field found
// it: the value the field stood for, the devices the field reaches (their
// headers and their entries in every copy), the node's address and the
// modified mark. Each keystroke is stored as it reads ("2" and "25" on the
// way to "256"), so a run that ends back at the value it began with, or is
// dropped, would otherwise leave the bytes out of sync and the project
// asking to be saved; putting this back leaves the project as it was.
class TypedRunStart {
public:
    static TypedRunStart ofAddress(const Project& project, NodeId node);
    static TypedRunStart ofDeviceId(const Project& project, int device);

    // Whether the field's editable part reads as the value the run began
    // with.
    bool isStartValue(const QString& typed) const;
    // Puts back what the run found.
    void restore(Project& project) const;

private:
    NodeId Node = NoNode;
    std::optional<int> Address;
    std::optional<std::array<quint8, 4>> Id;
    std::vector<Project::DeviceHeaderRecord> Devices;
    bool Modified = false;
};
