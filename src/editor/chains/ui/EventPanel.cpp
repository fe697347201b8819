/*
 * The event page of the properties box: a "Same as" combo, the command list with move and delete
 * buttons, and a data edit with a menu of public variables, all backed by one EventListModel.
 * showEvent loads the model and refills every widget. Edits go to the model first, and the list
 * widget changes only when the model accepts them, so widget rows stay equal to command indexes.
 * FillingPropertiesBox is raised with QScopedValueRollback whenever the panel changes its own
 * widgets, so the signals this sets off do not write back into the model. addTreeNode and
 * addTreeItem append a tree command or broadcast to the shown list.
 */
#include "editor/chains/ui/EventPanel.h"

#include "editor/project/Project.h"
#include "editor/selection/SelectionStep.h"
#include "widgets/GlyphLabel.h"
#include "widgets/Hint.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScopedValueRollback>

namespace {

const QString NoEvent = QStringLiteral("(no event)");
const QString SameHint = QStringLiteral("Determines if this event must be same as another event.");
const QString ListHint =
    QStringLiteral("This is the list of commands to be executed on this event. Right click "
                   "on any command in the treeview to add it here.");

} // namespace

EventPanel::EventPanel(Project& project, QWidget* parent)
    : QWidget(parent)
    , Proj(project)
    , Model(project) {
    setObjectName(QStringLiteral("EventPnl"));

    EventSameLbl = new QLabel(QStringLiteral("Same as:"), this);
    EventSameLbl->setObjectName(QStringLiteral("EventSameLbl"));
    setHint(*EventSameLbl, SameHint);
    EventSameCmb = new QComboBox(this);
    EventSameCmb->setObjectName(QStringLiteral("EventSameCmb"));
    setHint(*EventSameCmb, SameHint);
    EventSameLbl->setBuddy(EventSameCmb);

    EventCmdLst = new QListWidget(this);
    EventCmdLst->setObjectName(QStringLiteral("EventCmdLst"));
    setHint(*EventCmdLst, ListHint);
    EventCmdLst->setAccessibleName(QStringLiteral("Commands"));
    EventCmdLst->installEventFilter(this);

    EventUpLbl =
        new GlyphLabel(QStringLiteral("EventUpLbl"), 0xF062, GlyphLabel::PanelPixelHeight,
                       QStringLiteral("Move Up (F7)"), QStringLiteral("Moves selected command up."), this);
    EventDownLbl = new GlyphLabel(QStringLiteral("EventDownLbl"), 0xF063, GlyphLabel::PanelPixelHeight,
                                  QStringLiteral("Move Down (F8)"),
                                  QStringLiteral("Moves selected command down."), this);
    EventDeleteLbl =
        new GlyphLabel(QStringLiteral("EventDeleteLbl"), 0xF1F8, GlyphLabel::PanelPixelHeight,
                       QStringLiteral("Delete (Del)"), QStringLiteral("Deletes selected command."), this);

    EventDataLbl = new QLabel(QStringLiteral("Extra Data:"), this);
    EventDataLbl->setObjectName(QStringLiteral("EventDataLbl"));
    setHint(*EventDataLbl, QStringLiteral("Specifies command extra data."));
    EventDataEdt = new QLineEdit(this);
    EventDataEdt->setObjectName(QStringLiteral("EventDataEdt"));
    EventDataEdt->setPlaceholderText(QStringLiteral("Hexadecimal Data"));
    setHint(*EventDataEdt, QStringLiteral("Specifies command extra data. Type data in HEX format. Type "
                                          "public variavles name in <>. Only first 8 "
                                          "bytes can be a public variable. (example: 451E<VAR>98)"));
    EventDataEdt->installEventFilter(this);
    EventDataLbl->setBuddy(EventDataEdt);
    EventVarLbl = new GlyphLabel(QStringLiteral("EventVarLbl"), 0xF069, GlyphLabel::PanelPixelHeight,
                                 QStringLiteral("Insert Device Variable"),
                                 QStringLiteral("Inserts a device variable into command data."), this);

    VarsPMn = new QMenu(this);
    VarsPMn->setObjectName(QStringLiteral("VarsPMn"));
    // Only the first variable action exists at construction; fillVariables adds more as needed.
    // Each action's data holds its index into PublicVarsList.
    QAction* first = VarsPMn->addAction(QString());
    first->setObjectName(QStringLiteral("Var0MnI"));
    first->setData(0);
    first->setVisible(false);
    connect(first, &QAction::triggered, this, [this, first] { Var0MnIClick(first->data().toInt()); });

    auto* buttons = new QVBoxLayout;
    for (GlyphLabel* b : {EventUpLbl, EventDownLbl, EventDeleteLbl}) {
        // The buttons start disabled; EventCmdLstClick enables them for the current row.
        b->setEnabled(false);
        buttons->addWidget(b);
        connect(b, &GlyphLabel::hintChanged, this, &EventPanel::hintChanged);
    }
    buttons->addStretch();
    EventVarLbl->setEnabled(false);
    connect(EventVarLbl, &GlyphLabel::hintChanged, this, &EventPanel::hintChanged);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(InnerMargin, InnerMargin, InnerMargin, InnerMargin);
    grid->addWidget(EventSameLbl, 0, 0);
    grid->addWidget(EventSameCmb, 0, 1, 1, 2);
    grid->addWidget(EventCmdLst, 1, 0, 1, 3);
    grid->addLayout(buttons, 1, 3);
    grid->addWidget(EventDataLbl, 2, 0);
    grid->addWidget(EventDataEdt, 2, 1, 1, 2);
    grid->addWidget(EventVarLbl, 2, 3);
    grid->setColumnStretch(1, 1);

    connect(EventUpLbl, &GlyphLabel::clicked, this, &EventPanel::EventUpLblClick);
    connect(EventDownLbl, &GlyphLabel::clicked, this, &EventPanel::EventDownLblClick);
    connect(EventDeleteLbl, &GlyphLabel::clicked, this, &EventPanel::EventDeleteLblClick);
    connect(EventVarLbl, &GlyphLabel::clicked, this, &EventPanel::EventVarLblClick);
    connect(EventCmdLst, &QListWidget::currentRowChanged, this, [this] {
        // Row changes the panel makes while filling do not refresh the buttons or the data edit.
        if (!FillingPropertiesBox)
            EventCmdLstClick();
    });
    connect(EventDataEdt, &QLineEdit::textChanged, this, &EventPanel::EventDataEdtChange);
    connect(EventSameCmb, &QComboBox::currentIndexChanged, this, &EventPanel::EventSameCmbChange);

    // A new or opened project leaves nothing of the old one to edit.
    connect(&Proj.tree(), &ObjectTree::wasReset, this, [this] { showEvent(-1, -1); });
    // Starts with no event shown, so the model refuses every edit.
    showEvent(-1, -1);
}

void EventPanel::setRightToLeft(bool rtl) {
    EventCmdLst->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

void EventPanel::showItem(const SelectionView& view) {
    showEventNamed(view.SelectedDeviceIndex, Proj.tree().text(view.itemNode));
    show();
}

bool EventPanel::showEventNamed(int device, const QString& name) {
    return showEvent(device, Model.eventIndexOf(device, name));
}

bool EventPanel::showEvent(int device, int event) {
    // The combo refill emits currentIndexChanged, and without the flag that would call setSameAs.
    QScopedValueRollback filling(FillingPropertiesBox, true);
    const bool shown = Model.showEvent(device, event);
    EventSameCmb->clear();
    const QStringList& names = Model.eventNames();
    for (int e = 0; e < names.size(); ++e)
        EventSameCmb->addItem(e == Model.SelectedEvent() ? NoEvent : names[e]);
    // The combo index is the shown event, -1 when nothing is shown.
    EventSameCmb->setCurrentIndex(Model.shownEvent());
    EventSameCmb->setEnabled(shown);
    EventDescription.clear();
    if (shown) {
        const QString& type = Proj.device(device).DeviceType;
        // The description key uses the event index, e.g. Evnt2Desc, and is read only when the
        // event was shown.
        EventDescription = Proj.store().ReadDeviceIniString(
            type, QStringLiteral("Events"), QStringLiteral("Evnt%1Desc").arg(event), QString());
    }
    fillVariables();
    fillList();
    emit descriptionChanged(EventDescription);
    return shown;
}

void EventPanel::fillVariables() {
    const QStringList& vars = Model.PublicVarsList();
    QList<QAction*> items = VarsPMn->actions();
    // Existing actions are reused and the menu only grows. With 5 actions and 2 variables, actions
    // 0 and 1 are shown and 2 to 4 are hidden.
    for (int v = 0; v < vars.size(); ++v) {
        if (v >= items.size()) {
            QAction* item = VarsPMn->addAction(QString());
            item->setObjectName(QStringLiteral("Var%1MnI").arg(v));
            connect(item, &QAction::triggered, this, [this, item] { Var0MnIClick(item->data().toInt()); });
            items.append(item);
        }
        items[v]->setText(vars[v]);
        items[v]->setStatusTip(Proj.store().ReadDeviceIniString(
            Proj.device(Model.deviceIndex()).DeviceType, QStringLiteral("PublicVars"),
            QStringLiteral("Var%1Desc").arg(v), QString()));
        items[v]->setData(v);
        items[v]->setVisible(true);
    }
    for (int v = int(vars.size()); v < items.size(); ++v)
        items[v]->setVisible(false);
    // The insert-variable button is hidden when the device has no public variables.
    EventVarLbl->setVisible(!vars.isEmpty());
}

void EventPanel::setEditable(bool editable) {
    for (QWidget* w : std::initializer_list<QWidget*>{EventCmdLst, EventDataLbl, EventDataEdt, EventVarLbl})
        w->setEnabled(editable);
}

void EventPanel::fillList() {
    // clear and addItem emit currentRowChanged, which the flag keeps from reaching
    // EventCmdLstClick.
    QScopedValueRollback filling(FillingPropertiesBox, true);
    EventCmdLst->clear();
    for (int k = 0; k < Model.commandCount(); ++k)
        EventCmdLst->addItem(Model.commandText(k, Namer));
    // A used list is shown but not edited; a missing one cannot be.
    setEditable(Model.canEdit());
    EventDataEdt->clear();
    // Called directly because the row changes above were suppressed. It sets the buttons for
    // whatever row is current now.
    EventCmdLstClick();
}

void EventPanel::EventCmdLstClick() {
    const int row = EventCmdLst->currentRow();
    const bool enabled = Model.canEdit();
    // Up needs a row above, down needs a row below, and all three need the event's own, existing
    // list.
    EventUpLbl->setEnabled(enabled && row > 0);
    EventDownLbl->setEnabled(enabled && row >= 0 && row < EventCmdLst->count() - 1);
    EventDeleteLbl->setEnabled(enabled && row >= 0);
    // With no row, or no list, the data edit keeps the text cleared by fillList.
    if (row < 0 || !Model.hasList())
        return;
    const QString data = Model.commandData(row);
    {
        QScopedValueRollback filling(FillingPropertiesBox, true);
        // setText fires textChanged, and the flag stops EventDataEdtChange from storing the text
        // it just loaded.
        EventDataEdt->setText(data);
    }
    QListWidgetItem* item = EventCmdLst->item(row);
    const qsizetype gap = item->text().indexOf(EventListModel::DataSeparator);
    if (gap >= 0)
        item->setText(item->text().left(gap + EventListModel::DataSeparator.size()) + data);
}

void EventPanel::EventDataEdtChange() {
    const int row = EventCmdLst->currentRow();
    // Changes the panel makes and changes with no selected row are ignored. A refusal from setData
    // is not shown.
    if (FillingPropertiesBox || row < 0)
        return;
    Model.setData(row, EventDataEdt->text());
}

void EventPanel::EventDeleteLblClick() {
    const int row = EventCmdLst->currentRow();
    // The widget row is removed only after the model has removed the line.
    if (!EventDeleteLbl->isEnabled() || !Model.deleteCommand(row))
        return;
    QScopedValueRollback filling(FillingPropertiesBox, true);
    delete EventCmdLst->takeItem(row);
    // Keeps the same position selected, or the new last row when the last was deleted; -1 when the
    // list is now empty.
    EventCmdLst->setCurrentRow(std::min(row, EventCmdLst->count() - 1));
    EventCmdLstClick();
}

void EventPanel::EventUpLblClick() {
    if (EventUpLbl->isEnabled())
        moveSelected(-1);
}

void EventPanel::EventDownLblClick() {
    if (EventDownLbl->isEnabled())
        moveSelected(1);
}

void EventPanel::moveSelected(int step) {
    const int row = EventCmdLst->currentRow();
    if (!(step < 0 ? Model.moveUp(row) : Model.moveDown(row)))
        return;
    QScopedValueRollback filling(FillingPropertiesBox, true);
    // Moves the widget item by the same step as the model; e.g. row 2 with step -1 is reinserted
    // at row 1.
    EventCmdLst->insertItem(row + step, EventCmdLst->takeItem(row));
    EventCmdLst->setCurrentRow(row + step);
    EventCmdLstClick();
}

void EventPanel::EventSameCmbChange(int index) {
    // Combo index equals event index. The list is refilled because the shown list changed, and may
    // have been emptied.
    if (FillingPropertiesBox || !Model.setSameAs(index))
        return;
    fillList();
}

void EventPanel::EventVarLblClick() {
    if (EventVarLbl->isEnabled())
        VarsPMn->popup(EventVarLbl->mapToGlobal(EventVarLbl->rect().bottomLeft()));
}

void EventPanel::Var0MnIClick(int tag) {
    const QStringList& vars = Model.PublicVarsList();
    // The tag must index the current variables, and the edit is enabled only while the list is
    // editable.
    if (tag < 0 || tag >= vars.size() || !EventDataEdt->isEnabled())
        return;
    // The insert fires textChanged, which stores the data. EventCmdLstClick then reloads it in
    // normalised form.
    EventDataEdt->insert(QLatin1Char('<') + vars[tag] + QLatin1Char('>'));
    EventCmdLstClick();
}

bool EventPanel::addTreeNode(NodeId node) {
    const ObjectTree& tree = Proj.tree();
    // Only item nodes can become commands.
    if (tree.NodeKind(node) != NodeKind::Item)
        return false;
    // Below a nested entry too, the item belongs to the device node above it.
    const int target = Proj.indexOfDeviceNode(tree.ancestorAtLevel(node, NodeKind::Device));
    // The image tells a command from a broadcast, and the node text is its name in the definition.
    return addTreeItem(target, tree.image(node), tree.text(node));
}

bool EventPanel::addTreeItem(int targetDevice, int image, const QString& nodeText) {
    // Only command and broadcast images are added, and only to the event's own, existing list.
    if ((image != TreeImage::Command && image != TreeImage::Broadcast) || !Model.canEdit())
        return false;
    // The sender is the device shown here; the target is the device the tree item belongs to.
    const auto line = EventListModel::commandLineForItem(Proj, Model.deviceIndex(), targetDevice,
                                                         image == TreeImage::Broadcast, nodeText);
    if (!line)
        return false;
    // appendCommand returns the previous command count, which is the new row.
    const int p = Model.appendCommand(*line);
    if (p < 0)
        return false;
    {
        QScopedValueRollback filling(FillingPropertiesBox, true);
        // The widget item goes in at the same position, and EventCmdLstClick loads its zero data
        // into the edit.
        EventCmdLst->insertItem(p, Model.commandText(p, Namer));
        EventCmdLst->setCurrentRow(p);
        EventCmdLstClick();
    }
    // Stores the edit's text back, so the new line holds data in the normalised form. The second
    // EventCmdLstClick then refreshes the entry and the edit from it.
    Model.setData(p, EventDataEdt->text());
    EventCmdLstClick();
    return true;
}

bool EventPanel::eventFilter(QObject* watched, QEvent* event) {
    const auto key = [event] {
        return static_cast<QKeyEvent*>(event)->key();
    };
    if (watched == EventCmdLst) {
        switch (event->type()) {
        case QEvent::FocusIn:
            emit descriptionChanged(ListHint);
            break;
        case QEvent::FocusOut:
            emit descriptionChanged(QString());
            break;
        // Accepting ShortcutOverride keeps the window shortcut from firing, so the key arrives
        // here as a KeyPress.
        case QEvent::ShortcutOverride:
            // The window's F7 and F8 move tree objects; here they move commands.
            if (key() == Qt::Key_F7 || key() == Qt::Key_F8 || key() == Qt::Key_Delete) {
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (key() == Qt::Key_F7) {
                EventUpLblClick();
                return true;
            }
            if (key() == Qt::Key_F8) {
                EventDownLblClick();
                return true;
            }
            if (key() == Qt::Key_Delete) {
                EventDeleteLblClick();
                return true;
            }
            break;
        default:
            break;
        }
    } else if (watched == EventDataEdt) {
        if (event->type() == QEvent::FocusOut) {
            // Leaving the edit reloads the normalised data and shows it in the list entry.
            EventCmdLstClick();
            emit descriptionChanged(QString());
        } else if (event->type() == QEvent::KeyPress && (key() == Qt::Key_Return || key() == Qt::Key_Enter)) {
            // Enter reloads the normalised data and is consumed, so it goes no further.
            EventCmdLstClick();
            return true;
        }
    }
    // All other events go through the normal handling.
    return QWidget::eventFilter(watched, event);
}
