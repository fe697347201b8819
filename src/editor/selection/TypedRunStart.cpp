/*
 * Captures, at the start of a typing run, the field's start value, the header records of the
 * devices the field writes and the modified mark, and restore puts them back. ofAddress fills
 * Address and ofDeviceId fills Id, and isStartValue compares the typed text with whichever one was
 * captured.
 */
#include "editor/selection/TypedRunStart.h"

#include "editor/selection/SelectionEdits.h"
#include "editor/selection/SelectionText.h"

namespace {

void record(const Project& project, int device, std::vector<Project::DeviceHeaderRecord>& into) {
    // A device for which headerRecord gives nothing is not recorded, and so it is not restored.
    if (auto header = project.headerRecord(device))
        into.push_back(std::move(*header));
}

} // namespace

TypedRunStart TypedRunStart::ofAddress(const Project& project, NodeId node) {
    TypedRunStart start;
    start.Node = node;
    const int address = project.tree().GetObjectAddress(node);
    // A node without an address entry leaves Address empty. isStartValue then answers false, and
    // restore leaves the tree address as it is.
    if (address >= 0)
        start.Address = address;
    for (const int device : SelectionEdits::devicesAddressedBy(project, node))
        record(project, device, start.Devices);
    start.Modified = project.isModified();
    return start;
}

TypedRunStart TypedRunStart::ofDeviceId(const Project& project, int device) {
    TypedRunStart start;
    // With an invalid index or no header, Id stays empty and no device is recorded, so only the
    // modified mark is kept.
    if (project.isDeviceIndex(device) && project.device(device).hasHeader()) {
        const Bytes& image = project.device(device).EEPROM;
        start.Id = {image[2], image[3], image[4], image[5]};
        record(project, device, start.Devices);
    }
    start.Modified = project.isModified();
    return start;
}

bool TypedRunStart::isStartValue(const QString& typed) const {
    if (Address)
        return SelectionText::parseAddress(typed) == Address;
    if (Id)
        return SelectionText::parseDeviceIdDigits(typed) == Id;
    return false;
}

void TypedRunStart::restore(Project& project) const {
    // The tree address comes first, then each device's header. The mark is cleared only if the run
    // found the project unmodified, so a project that was already modified stays so.
    if (Address)
        project.tree().setObjectAddress(Node, *Address);
    for (const Project::DeviceHeaderRecord& device : Devices)
        project.restoreHeaderRecord(device);
    if (!Modified)
        project.clearModified();
}
