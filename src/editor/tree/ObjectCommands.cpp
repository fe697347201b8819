/*
 * Carries out the object tree and device library commands on one project, asking and warning
 * through EditorPrompts. flags works out from the selection's level which commands apply, and use
 * and duplicate call it again before acting. Commands that change the tree or library mark the
 * project modified. Device creation, duplication and device deletion go to DeviceFactory and the
 * project, while group and subgroup nodes are added and removed on the tree here.
 */
#include "editor/tree/ObjectCommands.h"

#include "common/EditorPrompts.h"
#include "editor/common/EditorMessages.h"
#include "editor/library/DeviceIcon.h"
#include "editor/project/DeviceFactory.h"
#include "editor/project/Project.h"

#include <QDir>

ObjectCommands::ObjectCommands(Project& project, EditorPrompts& prompts)
    : Proj(project)
    , Prompts(prompts) {}

// Level 0 is a group, 1 a subgroup, 2 a device and deeper levels a device's items. An unknown or
// absent selection has level -1 and keeps only the flags that do not depend on it, NewGroup among
// them.
ObjectCommandFlags ObjectCommands::flags(NodeId selected, int librarySelection) const {
    const ObjectTree& tree = Proj.tree();
    ObjectCommandFlags f;
    f.Collapse = f.Expand = !tree.isEmpty();
    f.Tidy = !Proj.library().isEmpty();
    const int level = tree.level(selected);
    if (level < 0)
        return f;
    f.Duplicate = level == 2;
    f.Delete = level < 3;
    f.NewSubgroup = level < 2;
    f.MoveUp = tree.canMoveUp(selected);
    f.MoveDown = tree.canMoveDown(selected);
    // Needs a valid library row and a selection below group level; for example, a subgroup (level
    // 1) with row 0 of a three-row library enables Use.
    f.Use = librarySelection >= 0 && librarySelection < Proj.library().count() && level > 0;
    return f;
}

// AssignFreeAddress returns 0 only when 1..255 are all taken among the siblings; the node is then
// kept with address 0 after the warning.
NodeId ObjectCommands::addWithAddress(NodeId parent, const char* text, int image) {
    ObjectTree& tree = Proj.tree();
    Proj.MarkAsModified();
    const NodeId node = tree.addNode(parent, QString::fromLatin1(text), image);
    if (tree.AssignFreeAddress(node) == 0)
        Prompts.warn(EditorMessages::AddressTableFull);
    return node;
}

NodeId ObjectCommands::newGroup() {
    return addWithAddress(NoNode, "New Group", TreeImage::Group);
}

NodeId ObjectCommands::newSubgroup(NodeId selected) {
    const ObjectTree& tree = Proj.tree();
    const int level = tree.level(selected);
    if (level != 0 && level != 1)
        return NoNode;
    // For a group, ancestorAtLevel(..., 0) is the group itself, and for a subgroup it is its
    // group, so the new node always lands under a group.
    return addWithAddress(tree.ancestorAtLevel(selected, 0), "New Subgroup", TreeImage::Subgroup);
}

bool ObjectCommands::moveUp(NodeId selected) {
    if (!Proj.tree().moveUp(selected))
        return false;
    // The project is marked modified only when the tree actually moved the node.
    Proj.MarkAsModified();
    return true;
}

bool ObjectCommands::moveDown(NodeId selected) {
    if (!Proj.tree().moveDown(selected))
        return false;
    Proj.MarkAsModified();
    return true;
}

bool ObjectCommands::deleteObject(NodeId selected) {
    ObjectTree& tree = Proj.tree();
    const int level = tree.level(selected);
    if (level < 0 || level > 2)
        return false;
    if (!Prompts.ask(EditorMessages::ConfirmDelete))
        return false;
    Proj.MarkAsModified();
    // Devices go last ones first, so the ones before them keep their indexes
    // while the list shrinks.
    auto deleteChildren = [&](NodeId node) {
        // The list is copied first because the tree's child spans stay valid only until a node is
        // removed, and each DeleteDeviceNode call removes one.
        const std::span<const NodeId> kids = tree.children(node);
        const std::vector<NodeId> devices(kids.begin(), kids.end());
        for (auto it = devices.rbegin(); it != devices.rend(); ++it)
            Proj.DeleteDeviceNode(*it);
    };
    // A group has every subgroup emptied of devices, last subgroup first; a subgroup empties only
    // itself.
    if (level == 0) {
        const std::span<const NodeId> kids = tree.children(selected);
        const std::vector<NodeId> subgroups(kids.begin(), kids.end());
        for (auto it = subgroups.rbegin(); it != subgroups.rend(); ++it)
            deleteChildren(*it);
    } else if (level == 1) {
        deleteChildren(selected);
    }
    // A device goes through the project; a group or subgroup, now without devices, leaves the tree
    // with its subtree and address entries.
    if (level == 2)
        Proj.DeleteDeviceNode(selected);
    else
        tree.removeNode(selected);
    return true;
}

bool ObjectCommands::addToLibrary(const QString& typeName) {
    if (typeName.isEmpty())
        return false;
    DefinitionStore& store = Proj.store();
    if (!store.LoadDeviceIni(typeName)) {
        const QString& why = store.lastLoadError();
        Prompts.error(why.isEmpty() ? EditorMessages::DeviceLoadingFailed
                                    : EditorMessages::DeviceLoadingFailed + QLatin1Char('\n') + why);
        return false;
    }
    DeviceLibrary& library = Proj.library();
    // A type already in the library counts as success without marking the project modified,
    // although LoadDeviceIni has still been called.
    if (library.indexOf(typeName) >= 0)
        return true;
    Proj.MarkAsModified();
    QString iconProblem;
    // The icon is looked for as the type name plus ".png" in the devices folder. An icon problem
    // only produces a warning after the type is inserted.
    const int image = Proj.images().AddLibraryIcon(
        QDir(store.devicesDir()).filePath(typeName + QStringLiteral(".png")), &iconProblem);
    library.insert(typeName, image);
    if (!iconProblem.isEmpty())
        Prompts.warn(deviceIconMessage(typeName, iconProblem));
    return true;
}

void ObjectCommands::Tidy() {
    DeviceLibrary& library = Proj.library();
    if (library.isEmpty())
        return;
    // Compares against every device's type without regard to case, so Tidy costs library rows
    // times devices.
    auto used = [&](const QString& type) {
        for (int d = 0; d < Proj.deviceCount(); ++d) {
            if (Proj.device(d).DeviceType.compare(type, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    // Rows are visited from the last one, so removeAt never shifts a row that has not been checked
    // yet.
    for (int row = library.count() - 1; row >= 0; --row) {
        const QString type = library.entry(row).Caption;
        if (used(type))
            continue;
        library.removeAt(row);
        Proj.store().UnloadDeviceIni(type);
    }
}

int ObjectCommands::use(int librarySelection, NodeId selected) {
    // Checking the flags again stops a shortcut from creating a device when the buttons show Use
    // as unavailable.
    if (!flags(selected, librarySelection).Use)
        return -1;
    return DeviceFactory(Proj, &Prompts)
        .createDevice(Proj.library().entry(librarySelection).Caption, selected);
}

int ObjectCommands::duplicate(NodeId selected) {
    if (!flags(selected, -1).Duplicate)
        return -1;
    return DeviceFactory(Proj, &Prompts).duplicateDevice(selected);
}
