#pragma once

#include "editor/tree/NodeId.h"

class QWidget;
struct SelectionView;

// Every panel of the properties box keeps this many pixels inside its edges.
inline constexpr int InnerMargin = 8;

// A panel of the properties box for one kind of device item (events,
// commands with broadcasts and variables, watches). The selection panel
// hides it on every change of the selection and asks it to show the item
// when the selection leads to one of its kind.
class SelectedItemPanel {
public:
    virtual ~SelectedItemPanel() = default;
    // The widget placed in the properties box.
    virtual QWidget* widget() = 0;
    // Fills and shows the panel for `view.itemNode` of device
    // `view.SelectedDeviceIndex`; the selection panel is filling meanwhile.
    virtual void showItem(const SelectionView& view) = 0;
    // A right click on a tree node while the panel is visible.
    virtual void treeNodeRightClicked(NodeId node) { (void)node; }
};
