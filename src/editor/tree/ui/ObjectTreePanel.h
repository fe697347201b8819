#pragma once

#include "editor/tree/NodeId.h"
#include "editor/tree/ui/ObjectTreeView.h"

#include <QWidget>

#include <functional>

class GlyphLabel;
class GuardedSelectionModel;
class LibraryPanel;
class ObjectCommands;
class ObjectTreeModel;
class Project;
class QAction;

// The object tree `ObjectsTre` with its row of buttons and their shortcuts.
// It keeps the buttons' availability in step with the selection and tells
// the rest of the window which node is selected.
class ObjectTreePanel : public QWidget {
    Q_OBJECT
public:
    ObjectTreePanel(Project& project, ObjectCommands& commands, LibraryPanel& library,
                    QWidget* parent = nullptr);

    ObjectTreeView* tree() const { return ObjectsTre; }
    ObjectTreeModel* model() const { return Model; }
    NodeId selectedNode() const;
    // False when the selection guard kept the selection where it was.
    bool selectNode(NodeId node);
    // `ObjectsTreChanging`: asked before the selection moves; while it
    // answers false the selection stays (an uncommitted property edit).
    void setSelectionGuard(std::function<bool()> allowChange);
    // Told while the guard holds the selection. A click on the tree then
    // leaves the keyboard focus where it is: taking it would commit the
    // held edit on the way, and the same click would move the selection.
    void holdSelection(bool held);
    // Sets the availability of every tree and library button from the
    // current selections.
    void refreshFlags();

    void ObjectNewGroupLblClick();
    void ObjectNewSubgroupLblClick();
    void ObjectMoveUpLblClick();
    void ObjectMoveDownLblClick();
    void ObjectDuplicateLblClick();
    void ObjectDeleteLblClick();
    void ObjectCollapseLblClick();
    void ObjectExpandLblClick();
    // Use: a new device of the selected library type.
    void LibraryUseLblClick();

signals:
    // `ObjectsTreChange`: the selection panel shows this node (NoNode: none).
    void selectionChanged(NodeId node);
    // A new object is selected; its name is the thing to type next.
    void objectCreated(NodeId node);
    // `ObjectsTreMouseDown` with the right button on a node: the event and
    // push-button panels assign the command or variable it names.
    void nodeRightClicked(NodeId node);

private:
    GlyphLabel* addButton(const char* name, char16_t glyph, const char* hint);
    QAction* addShortcut(const char* name, const char* caption, const QKeySequence& key);
    void ObjectsTreChange();
    void selectCreated(NodeId node);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Project& Proj;
    ObjectCommands& Commands;
    LibraryPanel& Library;
    ObjectTreeModel* Model;
    ObjectTreeView* ObjectsTre;
    GuardedSelectionModel* Selection;
    Qt::FocusPolicy TreeFocus;
    GlyphLabel* ObjectNewGroupLbl;
    GlyphLabel* ObjectNewSubgroupLbl;
    GlyphLabel* ObjectMoveUpLbl;
    GlyphLabel* ObjectMoveDownLbl;
    GlyphLabel* ObjectDuplicateLbl;
    GlyphLabel* ObjectDeleteLbl;
    GlyphLabel* ObjectCollapseLbl;
    GlyphLabel* ObjectExpandLbl;
};
