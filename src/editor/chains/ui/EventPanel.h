#pragma once

#include "editor/chains/EventListModel.h"
#include "editor/names/CommandNamer.h"
#include "editor/selection/ui/SelectedItemPanel.h"
#include "editor/tree/NodeId.h"
#include "editor/tree/TreeImages.h"

#include <QWidget>

class GlyphLabel;
class Project;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;

// The event panel of the properties box (`EventPnl`): the "Same as" choice,
// the command list of the shown event with its up, down and delete buttons,
// the extra-data edit and the device-variable menu. A thin view over
// EventListModel; it fills itself through showEvent and edits only through
// the model. The selection panel shows it for an event node.
class EventPanel : public QWidget, public SelectedItemPanel {
    Q_OBJECT
public:
    explicit EventPanel(Project& project, QWidget* parent = nullptr);

    void setCommandNamer(CommandNamer namer) { Namer = std::move(namer); }
    // The list reads right to left when the `RTL` setting is on.
    void setRightToLeft(bool rtl);

    // Shows event `event` of device `device`; false (and an empty, disabled
    // panel) when either does not exist.
    bool showEvent(int device, int event);
    // The same for the event node's text; an unknown name shows nothing.
    bool showEventNamed(int device, const QString& name);

    // A right click on a tree node: a command or incoming broadcast of a
    // device is appended to the shown list. False when nothing was added.
    bool addTreeNode(NodeId node);
    // The same for an item of device `targetDevice` with its tree image
    // (TreeImage::Command or TreeImage::Broadcast) and text.
    bool addTreeItem(int targetDevice, int image, const QString& nodeText);

    // The selection panel's hook: the selected event node, and a right click
    // on a tree node while the panel shows.
    QWidget* widget() override { return this; }
    void showItem(const SelectionView& view) override;
    void treeNodeRightClicked(NodeId node) override { addTreeNode(node); }

    const EventListModel& model() const { return Model; }

    // The list's and the buttons' handlers, run by clicks and by keys.
    void EventCmdLstClick();
    void EventUpLblClick();
    void EventDownLblClick();
    void EventDeleteLblClick();

signals:
    // The text for the description memo (empty to clear it).
    void descriptionChanged(const QString& text);
    // A glyph button's long hint for the status line.
    void hintChanged(const QString& text);

protected:
    // The widget's own show handler stays reachable beside showEvent(device, event).
    using QWidget::showEvent;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList();
    void fillVariables();
    void setEditable(bool editable);
    void moveSelected(int step);
    void EventDataEdtChange();
    void EventSameCmbChange(int index);
    void EventVarLblClick();
    void Var0MnIClick(int tag);

    Project& Proj;
    EventListModel Model;
    CommandNamer Namer;
    // Set while the panel fills its own controls: their change handlers do nothing.
    bool FillingPropertiesBox = false;
    QString EventDescription;

    QLabel* EventSameLbl = nullptr;
    QComboBox* EventSameCmb = nullptr;
    QListWidget* EventCmdLst = nullptr;
    GlyphLabel* EventUpLbl = nullptr;
    GlyphLabel* EventDownLbl = nullptr;
    GlyphLabel* EventDeleteLbl = nullptr;
    QLabel* EventDataLbl = nullptr;
    QLineEdit* EventDataEdt = nullptr;
    GlyphLabel* EventVarLbl = nullptr;
    QMenu* VarsPMn = nullptr;
};
