#pragma once

#include "editor/tree/NodeId.h"

class EditorPrompts;
class Project;

// Which tree and library commands the selection allows.
struct ObjectCommandFlags {
    bool NewGroup = true;
    bool NewSubgroup = false;
    bool MoveUp = false;
    bool MoveDown = false;
    bool Duplicate = false;
    bool Delete = false;
    bool Collapse = false;
    bool Expand = false;
    bool Use = false;
    bool Tidy = false;
};

// The commands of the object tree and the device library on a project. Each
// command checks its own availability first, so a shortcut cannot run a
// command the buttons show as unavailable. Results name the node to select.
class ObjectCommands {
public:
    ObjectCommands(Project& project, EditorPrompts& prompts);

    // `librarySelection` is the selected library row, -1 for none.
    ObjectCommandFlags flags(NodeId selected, int librarySelection) const;

    // The new group, last among the groups, with the lowest free address.
    NodeId newGroup();
    // A new subgroup as the last child of the selected group, or of the
    // group of the selected subgroup. NoNode for any other selection.
    NodeId newSubgroup(NodeId selected);
    bool moveUp(NodeId selected);
    bool moveDown(NodeId selected);
    // Asks first; a group or subgroup takes its devices with it (out of the
    // device list and every copy). True when something was deleted.
    bool deleteObject(NodeId selected);

    // Loads the type's definition and adds it to the library with its icon
    // from the devices folder. False (after the error) when the definition
    // cannot be loaded; true when the type is in the library afterwards.
    bool addToLibrary(const QString& typeName);
    // Drops every library type that no device uses (names compared without
    // regard to case) and unloads its definition.
    void Tidy();
    // A new device of the library row's type under the selection; the
    // device index or -1.
    int use(int librarySelection, NodeId selected);
    // The duplicate of the selected device; the new device index or -1.
    int duplicate(NodeId selected);

private:
    NodeId addWithAddress(NodeId parent, const char* text, int image);

    Project& Proj;
    EditorPrompts& Prompts;
};
