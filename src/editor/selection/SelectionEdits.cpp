/*
 * Applies edits from the properties box to the project: node names, object addresses, device IDs
 * and push-button commands, written to both the tree and the device image bytes through Project.
 * Each public edit checks its input first and returns false, nullopt or nothing before touching
 * anything, except clearButtonCommand, which always writes. setAddress relies on
 * devicesAddressedBy to know which images carry the edited address byte. assignButtonCommand reads
 * a command node's code from the definitions store through FindDefEntry and copies the target
 * device's address bytes into the command.
 */
#include "editor/selection/SelectionEdits.h"

#include "editor/definitions/FindDefEntry.h"
#include "editor/definitions/IniInteger.h"
#include "editor/project/ByteState.h"
#include "editor/project/Project.h"
#include "editor/selection/SelectionText.h"

namespace SelectionEdits {

namespace {

// Writes the bytes one at a time from `address` upward, each with the same `kind`; for example
// three bytes at 40 go to 40, 41 and 42, and an empty vector writes nothing.
void writeBytes(Project& project, int device, int address, const Bytes& bytes, quint8 kind) {
    for (size_t k = 0; k < bytes.size(); ++k)
        project.SetEEPROMByte(device, address + int(k), bytes[k], kind);
}

} // namespace

void setName(Project& project, NodeId node, const QString& typed, const QString& tag, int device,
             const PushButtonRecord* button) {
    ObjectTree& tree = project.tree();
    if (!tree.contains(node))
        return;
    // The mark comes before the change, and only for a node still in the tree; the button record
    // is written only when both a record and a valid device index are given, with at most the
    // record's name limit in characters.
    project.MarkAsModified();
    tree.setText(node, SelectionText::joinNodeName(typed, tag));
    if (button && project.isDeviceIndex(device))
        writeBytes(project, device, button->nameAddr,
                   SelectionText::buttonNameBytes(typed, button->nameLimit(), button->wide),
                   ByteState::UserData);
}

std::vector<int> devicesAddressedBy(const Project& project, NodeId node) {
    const ObjectTree& tree = project.tree();
    std::vector<int> devices;
    auto add = [&](NodeId deviceNode) {
        if (const int device = project.indexOfDeviceNode(deviceNode); device >= 0)
            devices.push_back(device);
    };
    // Levels above a device walk down to the device nodes; any node deeper than a device yields no
    // devices, and a node that indexOfDeviceNode does not map to a device (a negative index) is
    // skipped.
    switch (tree.level(node)) {
    case 2:
        add(node);
        break;
    case 1:
        for (const NodeId d : tree.children(node))
            add(d);
        break;
    case 0:
        for (const NodeId s : tree.children(node))
            for (const NodeId d : tree.children(s))
                add(d);
        break;
    default:
        break;
    }
    return devices;
}

bool setAddress(Project& project, NodeId node, const QString& typed) {
    ObjectTree& tree = project.tree();
    const int level = tree.level(node);
    const std::optional<int> value = SelectionText::parseAddress(typed);
    // The tree takes the address first, so a refused address writes no image byte; levels outside
    // 0..2 have no address byte. For example, "20" typed on a subgroup (level 1) writes 20 into
    // byte ImageHeader::Group + 1 of each device under it.
    if (!value || level < 0 || level > 2 || !tree.setObjectAddress(node, *value))
        return false;
    for (const int device : devicesAddressedBy(project, node))
        project.SetEEPROMByte(device, ImageHeader::Group + level, quint8(*value), ByteState::Address);
    // The mark is set only after the tree and every image have taken the value.
    project.MarkAsModified();
    return true;
}

bool setDeviceId(Project& project, int device, const QString& typedDigits) {
    const auto bytes = SelectionText::parseDeviceIdDigits(typedDigits);
    // A device without a header has no ID bytes to take the digits, so nothing changes and the
    // project stays unmarked.
    if (!bytes || !project.isDeviceIndex(device) || !project.device(device).hasHeader())
        return false;
    project.setActiveDeviceId(device, *bytes);
    project.MarkAsModified();
    return true;
}

void clearButtonCommand(Project& project, int device, const PushButtonRecord& button) {
    // The zeros are marked as Definition bytes, while an assigned command is marked as UserData.
    // The project is marked modified even when the bytes were already zero.
    writeBytes(project, device, button.commandAddr(), Bytes(PushButtonRecord::CommandSize, 0),
               ByteState::Definition);
    project.MarkAsModified();
}

std::optional<std::array<quint8, PushButtonRecord::CommandSize>>
assignButtonCommand(Project& project, int device, const PushButtonRecord& button, NodeId commandNode) {
    const ObjectTree& tree = project.tree();
    // The command belongs to the device at the node's level-2 ancestor, which must be a device
    // with a header, because its address bytes are copied into the command.
    if (!project.isDeviceIndex(device) || tree.NodeKind(commandNode) != NodeKind::Item ||
        tree.image(commandNode) != TreeImage::Command)
        return std::nullopt;
    const int target = project.indexOfDeviceNode(tree.ancestorAtLevel(commandNode, 2));
    if (target < 0 || !project.device(target).hasHeader())
        return std::nullopt;
    const TDeviceItem& targetDevice = project.device(target);
    // The lookup fills `keys` with the entry's "Valu" field. An empty result means the definition
    // has no command of that name.
    QStringList keys{QStringLiteral("Valu")};
    if (FindDefEntry(project.store(), targetDevice.DeviceType, QStringLiteral("Commands"),
                     QStringLiteral("Cmd"), QStringLiteral("Name"), tree.text(commandNode), &keys)
            .isEmpty())
        return std::nullopt;
    // A code that does not parse becomes 0, and only its low byte is stored, so 300 is stored as
    // 44.
    const int code = strToIntDef(keys.value(0), 0);
    // The command is the target's group, subgroup and device address bytes, then the code; the
    // same four bytes are returned that were written.
    const std::array<quint8, PushButtonRecord::CommandSize> command{
        targetDevice.EEPROM[ImageHeader::Group], targetDevice.EEPROM[ImageHeader::Subgroup],
        targetDevice.EEPROM[ImageHeader::Device], quint8(code & 0xFF)};
    writeBytes(project, device, button.commandAddr(), Bytes(command.begin(), command.end()),
               ByteState::UserData);
    project.MarkAsModified();
    return command;
}

} // namespace SelectionEdits
