/*
 * Builds the Objects panel: a tree view over ObjectTreeModel with a guarded selection model, a row
 * of glyph buttons and matching keyboard shortcuts. Clicks and shortcuts reach the same handlers.
 * Each handler checks its button's enabled state, runs an ObjectCommands operation, selects any
 * created node and calls ObjectsTreChange. That method recomputes the enabled flags from both the
 * selected node and the library's selected row, then announces the selection. An event filter
 * turns Delete into the delete command and right clicks into nodeRightClicked without moving the
 * selection.
 */
#include "editor/tree/ui/ObjectTreePanel.h"

#include "editor/library/ui/LibraryPanel.h"
#include "editor/project/Project.h"
#include "editor/tree/ObjectCommands.h"
#include "editor/tree/ObjectTreeModel.h"
#include "editor/tree/ui/GuardedSelectionModel.h"
#include "widgets/GlyphLabel.h"
#include "widgets/Hint.h"
#include "widgets/ShortcutAction.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

ObjectTreePanel::ObjectTreePanel(Project& project, ObjectCommands& commands, LibraryPanel& library,
                                 QWidget* parent)
    : QWidget(parent)
    , Proj(project)
    , Commands(commands)
    , Library(library)
    , Model(new ObjectTreeModel(project, this)) {
    setObjectName(QStringLiteral("ObjectsPnl"));
    auto* label = new QLabel(QStringLiteral("&Objects:"), this);
    ObjectsTre = new ObjectTreeView(this);
    ObjectsTre->setObjectName(QStringLiteral("ObjectsTre"));
    ObjectsTre->setModel(Model);
    // Created after setModel, since a view's setModel installs a fresh selection model that would
    // replace this guarded one.
    Selection = new GuardedSelectionModel(Model, this);
    ObjectsTre->setSelectionModel(Selection);
    // The view's own focus policy, kept so holdSelection can restore it.
    TreeFocus = ObjectsTre->focusPolicy();
    ObjectsTre->setHeaderHidden(true);
    ObjectsTre->setIndentation(35);
    ObjectsTre->setIconSize(QSize(24, 24));
    // Every row is one icon high: the view need not measure each row to
    // lay out a large tree.
    ObjectsTre->setUniformRowHeights(true);
    ObjectsTre->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ObjectsTre->setSelectionMode(QAbstractItemView::SingleSelection);
    setHint(*ObjectsTre, QStringLiteral("Click to select an object, right click to add to event commands."));
    // Keys arrive at the view itself and mouse events at its viewport, so both are filtered.
    ObjectsTre->installEventFilter(this);
    ObjectsTre->viewport()->installEventFilter(this);
    label->setBuddy(ObjectsTre);

    ObjectNewGroupLbl = addButton("ObjectNewGroupLbl", 0xF0C8, "New Group (F5)|Creates a new group.");
    ObjectNewSubgroupLbl =
        addButton("ObjectNewSubgroupLbl", 0xF0E8, "New Subgroup (F6)|Creates a new subgroup.");
    ObjectMoveUpLbl = addButton("ObjectMoveUpLbl", 0xF0AA, "Move Up (F7)|Moves selected object up.");
    ObjectMoveDownLbl = addButton("ObjectMoveDownLbl", 0xF0AB, "Move Down (F8)|Moves selected object down.");
    ObjectDuplicateLbl =
        addButton("ObjectDuplicateLbl", 0xF0C5, "Duplicate Device (Ctrl+D)|Duplicates selected device.");
    ObjectDeleteLbl = addButton("ObjectDeleteLbl", 0xF057, "Delete (Del)|Deletes selected object.");
    ObjectCollapseLbl = addButton("ObjectCollapseLbl", 0xF151, "Collapse All (F10)|Collapses all items.");
    ObjectExpandLbl = addButton("ObjectExpandLbl", 0xF150, "Expand All (F11)|Expands all items.");

    auto* buttons = new QHBoxLayout;
    for (GlyphLabel* b : {ObjectNewGroupLbl, ObjectNewSubgroupLbl, ObjectMoveUpLbl, ObjectMoveDownLbl,
                          ObjectDuplicateLbl, ObjectDeleteLbl, ObjectCollapseLbl, ObjectExpandLbl})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    // Stretch factor 1 gives the tree all spare height.
    layout->addWidget(ObjectsTre, 1);
    layout->addLayout(buttons);

    connect(ObjectNewGroupLbl, &GlyphLabel::clicked, this, &ObjectTreePanel::ObjectNewGroupLblClick);
    connect(ObjectNewSubgroupLbl, &GlyphLabel::clicked, this, &ObjectTreePanel::ObjectNewSubgroupLblClick);
    connect(ObjectMoveUpLbl, &GlyphLabel::clicked, this, &ObjectTreePanel::ObjectMoveUpLblClick);
    connect(ObjectMoveDownLbl, &GlyphLabel::clicked, this, &ObjectTreePanel::ObjectMoveDownLblClick);
    connect(ObjectDuplicateLbl, &GlyphLabel::clicked, this, &ObjectTreePanel::ObjectDuplicateLblClick);
    connect(ObjectDeleteLbl, &GlyphLabel::clicked, this, &ObjectTreePanel::ObjectDeleteLblClick);
    connect(ObjectCollapseLbl, &GlyphLabel::clicked, this, &ObjectTreePanel::ObjectCollapseLblClick);
    connect(ObjectExpandLbl, &GlyphLabel::clicked, this, &ObjectTreePanel::ObjectExpandLblClick);

    connect(addShortcut("NewGroupAct", "New Group", Qt::Key_F5), &QAction::triggered, this,
            &ObjectTreePanel::ObjectNewGroupLblClick);
    connect(addShortcut("NewSubgroupAct", "New Subgroup", Qt::Key_F6), &QAction::triggered, this,
            &ObjectTreePanel::ObjectNewSubgroupLblClick);
    // F7 and F8 move whichever list has the focus; for the tree, that is here.
    connect(addShortcut("MoveUpAct", "Move Up", Qt::Key_F7), &QAction::triggered, this, [this] {
        if (ObjectsTre->hasFocus())
            ObjectMoveUpLblClick();
    });
    connect(addShortcut("MoveDownAct", "MoveDownAct", Qt::Key_F8), &QAction::triggered, this, [this] {
        if (ObjectsTre->hasFocus())
            ObjectMoveDownLblClick();
    });
    // The duplicate's shortcut does what its hint promises.
    connect(addShortcut("DuplicateAct", "Duplicate Device", QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this, &ObjectTreePanel::ObjectDuplicateLblClick);
    connect(addShortcut("CollapseAct", "Collapse", Qt::Key_F10), &QAction::triggered, this,
            &ObjectTreePanel::ObjectCollapseLblClick);
    connect(addShortcut("ExpandAct", "Expand", Qt::Key_F11), &QAction::triggered, this,
            &ObjectTreePanel::ObjectExpandLblClick);

    // This is the guarded model, so a refused change emits no currentChanged and leaves the flags
    // as they were.
    connect(ObjectsTre->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ObjectTreePanel::ObjectsTreChange);
    // A reset is watched too, so the flags and listeners catch up with the rebuilt tree.
    connect(Model, &QAbstractItemModel::modelReset, this, &ObjectTreePanel::ObjectsTreChange);
    // The flags also depend on the library's selected row.
    connect(&Library, &LibraryPanel::selectionChanged, this, &ObjectTreePanel::refreshFlags);
    connect(&Library, &LibraryPanel::useRequested, this, &ObjectTreePanel::LibraryUseLblClick);
    refreshFlags();
}

GlyphLabel* ObjectTreePanel::addButton(const char* name, char16_t glyph, const char* hint) {
    return GlyphLabel::fromHint(QString::fromLatin1(name), glyph, QString::fromLatin1(hint), 32, this);
}

QAction* ObjectTreePanel::addShortcut(const char* name, const char* caption, const QKeySequence& key) {
    return addShortcutAction(this, QString::fromLatin1(name), QString::fromLatin1(caption), key);
}

NodeId ObjectTreePanel::selectedNode() const {
    return Model->nodeId(ObjectsTre->currentIndex());
}

bool ObjectTreePanel::selectNode(NodeId node) {
    const QModelIndex index = Model->indexOf(node);
    // Goes through the guard, which may refuse, so the result is read back instead of assumed.
    ObjectsTre->setCurrentIndex(index);
    if (index.isValid() && selectedNode() == node)
        ObjectsTre->scrollTo(index);
    // For NoNode the index is invalid, so this clears the current item and returns true only if
    // nothing is current afterwards.
    return selectedNode() == node;
}

void ObjectTreePanel::setSelectionGuard(std::function<bool()> allowChange) {
    Selection->setGuard(std::move(allowChange));
}

void ObjectTreePanel::holdSelection(bool held) {
    // Removing only the ClickFocus bit keeps the other focus ways, such as Tab, while a click on
    // the tree no longer takes focus.
    ObjectsTre->setFocusPolicy(held ? Qt::FocusPolicy(TreeFocus & ~Qt::ClickFocus) : TreeFocus);
}

void ObjectTreePanel::refreshFlags() {
    // New Group has no flag here and stays enabled.
    const ObjectCommandFlags f = Commands.flags(selectedNode(), Library.selectedRow());
    ObjectNewSubgroupLbl->setEnabled(f.NewSubgroup);
    ObjectMoveUpLbl->setEnabled(f.MoveUp);
    ObjectMoveDownLbl->setEnabled(f.MoveDown);
    ObjectDuplicateLbl->setEnabled(f.Duplicate);
    ObjectDeleteLbl->setEnabled(f.Delete);
    ObjectCollapseLbl->setEnabled(f.Collapse);
    ObjectExpandLbl->setEnabled(f.Expand);
    Library.setUseEnabled(f.Use);
}

void ObjectTreePanel::ObjectsTreChange() {
    refreshFlags();
    // Also emitted when the node has not changed, as after a move or a delete.
    emit selectionChanged(selectedNode());
}

void ObjectTreePanel::selectCreated(NodeId node) {
    if (node == NoNode)
        return;
    // A held selection leaves the new object created but unselected, and
    // the name edit then keeps what it was editing.
    if (selectNode(node))
        emit objectCreated(node);
}

void ObjectTreePanel::ObjectNewGroupLblClick() {
    selectCreated(Commands.newGroup());
}

void ObjectTreePanel::ObjectNewSubgroupLblClick() {
    // The enabled check puts the F6 shortcut, which does not go through the button, under the same
    // flags.
    if (ObjectNewSubgroupLbl->isEnabled())
        selectCreated(Commands.newSubgroup(selectedNode()));
}

void ObjectTreePanel::ObjectMoveUpLblClick() {
    // The moved node stays current, so no currentChanged arrives; flags such as MoveUp depend on
    // the new position and are refreshed here.
    if (ObjectMoveUpLbl->isEnabled() && Commands.moveUp(selectedNode()))
        ObjectsTreChange();
}

void ObjectTreePanel::ObjectMoveDownLblClick() {
    if (ObjectMoveDownLbl->isEnabled() && Commands.moveDown(selectedNode()))
        ObjectsTreChange();
}

void ObjectTreePanel::ObjectDuplicateLblClick() {
    if (!ObjectDuplicateLbl->isEnabled())
        return;
    // The source device's type is selected in the library before duplicating; a negative index
    // means the node is no device, and the library is left alone.
    const int source = Proj.indexOfDeviceNode(selectedNode());
    if (source >= 0)
        Library.selectType(Proj.device(source).DeviceType);
    const int copy = Commands.duplicate(selectedNode());
    // A negative result means no copy was made, and the selection stays where it was.
    if (copy >= 0)
        selectNode(Proj.device(copy).TreeNode);
    ObjectsTreChange();
}

void ObjectTreePanel::ObjectDeleteLblClick() {
    if (!ObjectDeleteLbl->isEnabled())
        return;
    // Refreshed afterwards, since the deleted row may have been the current one.
    Commands.deleteObject(selectedNode());
    ObjectsTreChange();
}

void ObjectTreePanel::ObjectCollapseLblClick() {
    if (!ObjectCollapseLbl->isEnabled())
        return;
    // Taken before collapsing, so the node that was selected is known when deciding where the
    // selection goes.
    const NodeId selected = selectedNode();
    ObjectsTre->collapseAll();
    ObjectsTre->fitColumn();
    // The selection follows what can be seen: a node hidden by the collapse
    // hands it to its group. While the selection is held (an uncommitted
    // property edit) the node stays selected and its branch stays open.
    if (selected != NoNode) {
        const NodeId group = Proj.tree().ancestorAtLevel(selected, 0);
        if (!selectNode(group))
            ObjectsTre->scrollTo(Model->indexOf(selected));
    }
    ObjectsTreChange();
}

void ObjectTreePanel::ObjectExpandLblClick() {
    if (!ObjectExpandLbl->isEnabled())
        return;
    ObjectsTre->expandAll();
    ObjectsTre->fitColumn();
    ObjectsTreChange();
}

void ObjectTreePanel::LibraryUseLblClick() {
    const int device = Commands.use(Library.selectedRow(), selectedNode());
    // A negative device index means nothing was added.
    if (device >= 0)
        selectCreated(Proj.device(device).TreeNode);
}

bool ObjectTreePanel::eventFilter(QObject* watched, QEvent* event) {
    // Acts on the key's release and does not consume the event, so the view still receives it.
    if (watched == ObjectsTre && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        ObjectDeleteLblClick();
    const QEvent::Type type = event->type();
    if (watched == ObjectsTre->viewport() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // A right click assigns the node to the panel on the right; the
            // selection stays on the object that panel edits. A quick second
            // click arrives as a double click in place of its press: it
            // assigns again, and never reaches the view, which would select.
            const NodeId node = Model->nodeId(ObjectsTre->indexAt(mouse->position().toPoint()));
            // Press and double click emit but release does not, so one click assigns once. A click
            // on empty space gives NoNode and emits nothing. All three events are still swallowed
            // below.
            if (type != QEvent::MouseButtonRelease && node != NoNode)
                emit nodeRightClicked(node);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
