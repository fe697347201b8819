#pragma once

#include "editor/definitions/PushButtonRecord.h"
#include "editor/tree/NodeId.h"

#include <QString>

#include <optional>

class Project;

// The panel that shows a device item below a sub-item, by the item's image.
enum class ItemPanelKind { None, Event, Command, Broadcast, Variable, Watch };

// What the properties box shows for a selected tree node: which panels, and
// what the general fields hold. Worked out from the project alone, so the
// rules can be checked without a window.
struct SelectionView {
    NodeId node = NoNode;
    int level = -1;
    int kind = -1;
    // The device whose sub-tree holds the node.
    int SelectedDeviceIndex = -1;

    // --- general panel -------------------------------------------------
    bool general = false;
    // The node text without its tag, and the tag ("<Input 1>", empty when
    // none); of a text past the name edit's bound (NodeTextBound), only what
    // its beginning holds.
    QString name;
    QString placeholder;
    bool iconEnabled = false;
    bool addressShown = false;
    QString addressPrefix; // the parents' addresses, "1.20."
    int address = -1;      // the node's own address, -1 without an entry
    bool deviceIdShown = false;
    QString idPrefix;    // image bytes 0-1 as four hex digits
    QString idDigits;    // image bytes 2-5 as eight hex digits
    QString description; // the device's description for the memo

    // --- sub-item panels -------------------------------------------------
    int propertySubItem = -1; // SubItems entry whose property panel shows
    std::optional<PushButtonRecord> pushButton;

    // --- item panels -----------------------------------------------------
    NodeId itemNode = NoNode;
    ItemPanelKind itemPanel = ItemPanelKind::None;
};

// Runs the selection rules for `node` (NoNode: nothing selected).
SelectionView selectionView(const Project& project, NodeId node);

// The item panel for a device item's image.
ItemPanelKind itemPanelFor(int image);
