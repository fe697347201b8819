#pragma once

#include "editor/definitions/PushButtonRecord.h"
#include "editor/tree/NodeId.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

class Project;

// What the general fields and the push-button row store in the project.
// Each edit marks the project modified when it changes something; input
// that is not complete or out of range changes nothing.
namespace SelectionEdits {

// The node text becomes the typed name with the node's tag; for a push
// button the name is also written into its record (kind 1).
void setName(Project& project, NodeId node, const QString& typed, const QString& tag, int device = -1,
             const PushButtonRecord* button = nullptr);

// The devices whose address byte the node's address is: the device itself,
// every device under a subgroup, every device under every subgroup of a
// group.
std::vector<int> devicesAddressedBy(const Project& project, NodeId node);

// A typed address 0..255 becomes the node's address entry, and address byte
// 6 + level of every device at or below the node (kind 5). False (nothing
// changed) for anything else.
bool setAddress(Project& project, NodeId node, const QString& typed);

// Eight typed hex digits become the device's ID bytes 2-5 in the image and
// in the active copy. False (nothing changed) until all eight are there.
bool setDeviceId(Project& project, int device, const QString& typedDigits);

// The four command bytes become 0 (kind 3).
void clearButtonCommand(Project& project, int device, const PushButtonRecord& button);

// The command of a command node (a device's item with the command image)
// goes into the button's record (kind 1): the node's device address and
// the code its definition gives the command's name. Nothing changes (and
// nothing is returned) for any other node or a name the definition lacks.
std::optional<std::array<quint8, PushButtonRecord::CommandSize>>
assignButtonCommand(Project& project, int device, const PushButtonRecord& button, NodeId commandNode);

} // namespace SelectionEdits
