/*
 * Builds the properties box and fills it for whichever tree node is selected. The constructor
 * stacks the general fields, the property panel stack and the push-button row in one vertical
 * layout, and setItemPanel inserts item panels before that row. ObjectsTreChange works out a
 * SelectionView, hides every part and then shows only the parts the view asks for. While it fills,
 * Filling is true, so the change handlers fired by setText, clear and setCurrentIndex return
 * without touching the project. User edits go back through SelectionEdits or the tree, except that
 * an address or ID run of typing that comes back to its start restores the snapshot taken when the
 * run began.
 */
#include "editor/selection/ui/SelectionPanel.h"

#include "common/ShownText.h"
#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"
#include "editor/properties/ui/PropertyPanelStack.h"
#include "editor/selection/SelectionEdits.h"
#include "editor/selection/SelectionText.h"
#include "editor/selection/ui/PrefixedMaskEdit.h"
#include "editor/selection/ui/SelectedItemPanel.h"
#include "widgets/GlyphLabel.h"
#include "widgets/Hint.h"
#include "widgets/LineEditText.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// NameHint also becomes the name field's status tip whenever the name is editable (see
// fillGeneral).
const QString NameHint = QStringLiteral("Specifies object name.");
const QString IconHint = QStringLiteral("Specifies object icon.");
const QString AddressHint = QStringLiteral("This is the object address. (1-255)");
const QString IdHint = QStringLiteral("This is the device ID that is typed on it.");
const QString ButtonCmdHint =
    QStringLiteral("Specifies button command. Right click on any command in the treeview to assign it here.");
// This entry is always index 0 of the icon combo, and PropIconCmbChange maps index 0 to the node's
// default image.
const QString DefaultIcon = QStringLiteral("(Default)");

} // namespace

// The order of construction matters: the general panel, then Stack, then the button row.
// setItemPanel places item panels just before ControlButtonPnl, and hideAll at the end keeps
// everything hidden until the first selection.
SelectionPanel::SelectionPanel(Project& project, ScriptHost& scriptHost, QPlainTextEdit& descriptionMemo,
                               CommandText commandText, QWidget* parent)
    : QWidget(parent)
    , Proj(project)
    , Memo(descriptionMemo)
    , ActiveScr(scriptHost)
    , CmdText(std::move(commandText))
    , Layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("PropertiesContentsPnl"));
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    createGeneralPanel();
    Stack = new PropertyPanelStack(Proj, ActiveScr, this);
    Layout->addWidget(Stack);
    createButtonPanel();
    Layout->addStretch(1);
    connect(Stack, &PropertyPanelStack::describe, this, &SelectionPanel::describe);
    // A newly active copy brings other device IDs and byte states.
    connect(&Proj, &Project::activeCopyChanged, this, [this] { ObjectsTreChange(View.node); });
    connect(&Proj, &Project::cleared, this, &SelectionPanel::newProjectReset);
    hideAll();
}

SelectionPanel::~SelectionPanel() = default;

void SelectionPanel::createGeneralPanel() {
    GeneralPropsPnl = new QWidget(this);
    GeneralPropsPnl->setObjectName(QStringLiteral("GeneralPropsPnl"));
    auto* grid = new QGridLayout(GeneralPropsPnl);
    grid->setContentsMargins(InnerMargin, InnerMargin, InnerMargin, InnerMargin);

    // The label is made the control's buddy so its mnemonic moves focus to the control. The event
    // filter sends the control's focus events to eventFilter, which fills or clears the
    // description memo. The label is returned so that callers can show or hide it along with its
    // row.
    auto addRow = [&](int row, const QString& labelName, const QString& caption, QWidget* control,
                      const QString& hint) {
        auto* label = new QLabel(caption, GeneralPropsPnl);
        label->setObjectName(labelName);
        label->setBuddy(control);
        setHint(*control, hint);
        control->installEventFilter(this);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        return label;
    };
    PropNameEdt = new QLineEdit(GeneralPropsPnl);
    PropNameEdt->setObjectName(QStringLiteral("PropNameEdt"));
    PropNameLbl = addRow(0, QStringLiteral("PropNameLbl"), QStringLiteral("&Name:"), PropNameEdt, NameHint);

    PropIconCmb = new QComboBox(GeneralPropsPnl);
    PropIconCmb->setObjectName(QStringLiteral("PropIconCmb"));
    PropIconLbl = addRow(1, QStringLiteral("PropIconLbl"), QStringLiteral("Icon:"), PropIconCmb, IconHint);

    PropAddressEdt = new PrefixedMaskEdit(GeneralPropsPnl);
    PropAddressEdt->setObjectName(QStringLiteral("PropAddressEdt"));
    PropAddressLbl =
        addRow(2, QStringLiteral("PropAddressLbl"), QStringLiteral("&Address:"), PropAddressEdt, AddressHint);

    PropIDEdt = new PrefixedMaskEdit(GeneralPropsPnl);
    PropIDEdt->setObjectName(QStringLiteral("PropIDEdt"));
    PropIDLbl = addRow(3, QStringLiteral("PropIDLbl"), QStringLiteral("&Device ID:"), PropIDEdt, IdHint);
    // Only the control column grows with the panel's width; the labels keep their size.
    grid->setColumnStretch(1, 1);

    // The icon choice is not offered: its row never shows.
    PropIconLbl->hide();
    PropIconCmb->hide();

    // These signals also fire when fillGeneral sets text, which is why every handler checks
    // Filling first.
    connect(PropNameEdt, &QLineEdit::textChanged, this, &SelectionPanel::PropNameEdtChange);
    connect(PropAddressEdt, &QLineEdit::textChanged, this, &SelectionPanel::PropAddressEdtChange);
    connect(PropIDEdt, &QLineEdit::textChanged, this, &SelectionPanel::PropIDEdtChange);
    // Only a complete value in range is stored; what the fields cannot hold
    // is dropped without a word, and leaving a field shows what is stored.
    PropAddressEdt->setValueCheck(
        [](const QString& typed) { return !SelectionText::addressTooLarge(typed); });
    // This gives nullopt while filling or while the address row is hidden. A negative address
    // gives an empty string, so the field shows just the prefix; address 7 gives "7".
    PropAddressEdt->setStoredValue([this]() -> std::optional<QString> {
        if (Filling || !View.addressShown)
            return std::nullopt;
        const int address = Proj.tree().GetObjectAddress(View.node);
        return address >= 0 ? QString::number(address) : QString();
    });
    // This gives nullopt while filling, when the ID row is hidden, or when the selected index is
    // not a device.
    PropIDEdt->setStoredValue([this]() -> std::optional<QString> {
        const TDeviceItem* device = SelectedDevice();
        if (Filling || !View.deviceIdShown || !device)
            return std::nullopt;
        return SelectionText::deviceIdDigits(device->EEPROM);
    });
    // A run of typing that comes back to where it began, or is dropped,
    // leaves the project as it found it.
    connect(PropAddressEdt, &PrefixedMaskEdit::runStarted, this, [this] {
        // The snapshot is cleared first, so a run that starts while filling or with no node
        // carries no stale start, and PropAddressEdtChange then falls back to setAddress.
        AddressRun.reset();
        if (!Filling && View.node != NoNode)
            AddressRun = TypedRunStart::ofAddress(Proj, View.node);
    });
    connect(PropIDEdt, &PrefixedMaskEdit::runStarted, this, [this] {
        IdRun.reset();
        // Unlike the address run, this one is taken without checking for NoNode; only Filling
        // stops it.
        if (!Filling)
            IdRun = TypedRunStart::ofDeviceId(Proj, View.SelectedDeviceIndex);
    });
    connect(PropIconCmb, &QComboBox::currentIndexChanged, this, &SelectionPanel::PropIconCmbChange);
    Layout->addWidget(GeneralPropsPnl);
}

void SelectionPanel::createButtonPanel() {
    ControlButtonPnl = new QWidget(this);
    ControlButtonPnl->setObjectName(QStringLiteral("ControlButtonPnl"));
    auto* row = new QHBoxLayout(ControlButtonPnl);
    row->setContentsMargins(InnerMargin, InnerMargin, InnerMargin, InnerMargin);
    auto* label = new QLabel(QStringLiteral("&Command:"), ControlButtonPnl);
    label->setObjectName(QStringLiteral("ControlButtonCmdLbl"));
    ControlButtonCmdEdt = new QLineEdit(ControlButtonPnl);
    ControlButtonCmdEdt->setObjectName(QStringLiteral("ControlButtonCmdEdt"));
    ControlButtonCmdEdt->setReadOnly(true);
    setHint(*ControlButtonCmdEdt, ButtonCmdHint);
    ControlButtonCmdEdt->installEventFilter(this);
    label->setBuddy(ControlButtonCmdEdt);
    ControlButtonCmdDelLbl = GlyphLabel::fromHint(QStringLiteral("ControlButtonCmdDelLbl"), 0xF057,
                                                  QStringLiteral("Delete (Del)|Deletes the button command."),
                                                  24, ControlButtonPnl);
    row->addWidget(label);
    row->addWidget(ControlButtonCmdEdt, 1);
    row->addWidget(ControlButtonCmdDelLbl);
    connect(ControlButtonCmdDelLbl, &GlyphLabel::clicked, this, &SelectionPanel::ControlButtonCmdDelLblClick);
    Layout->addWidget(ControlButtonPnl);
}

// None is ignored. Null removes only the map entry; a widget already placed stays in the layout.
void SelectionPanel::setItemPanel(ItemPanelKind kind, SelectedItemPanel* panel) {
    if (kind == ItemPanelKind::None)
        return;
    if (!panel) {
        ItemPanels.erase(kind);
        return;
    }
    ItemPanels[kind] = panel;
    // Item panels sit between the property panels and the push-button row;
    // one panel may serve several kinds but is placed once.
    if (Layout->indexOf(panel->widget()) < 0)
        Layout->insertWidget(Layout->indexOf(ControlButtonPnl), panel->widget());
    // The panel stays hidden until ObjectsTreChange finds an item of its kind.
    panel->widget()->hide();
}

TDeviceItem* SelectionPanel::SelectedDevice() const {
    // Null whenever the view's index does not name a device, for example on a selection with no
    // device.
    return Proj.isDeviceIndex(View.SelectedDeviceIndex) ? &Proj.device(View.SelectedDeviceIndex) : nullptr;
}

void SelectionPanel::hideAll() {
    GeneralPropsPnl->hide();
    Stack->hidePanels();
    ControlButtonPnl->hide();
    for (const auto& [kind, panel] : ItemPanels)
        panel->widget()->hide();
}

void SelectionPanel::describe(const QString& text) {
    if (text.isEmpty())
        Memo.clear();
    else
        Memo.setPlainText(text);
}

void SelectionPanel::ObjectsTreChange(NodeId node) {
    // Filling stays true for the whole refill and is put back on every return, including the early
    // NoNode return.
    QScopedValueRollback filling(Filling, true);
    // Any run of typing under way belonged to the previous selection, so its snapshots are
    // dropped.
    AddressRun.reset();
    IdRun.reset();
    View = selectionView(Proj, node);
    hideAll();
    Memo.clear();
    // With NoNode every part stays hidden and the memo stays empty.
    if (View.node == NoNode)
        return;
    if (View.general)
        fillGeneral();
    if (View.propertySubItem >= 0)
        Stack->showDevice(View.SelectedDeviceIndex, View.propertySubItem);
    if (View.pushButton)
        fillPushButton();
    // A kind with no registered panel shows nothing.
    if (View.itemPanel != ItemPanelKind::None) {
        const auto it = ItemPanels.find(View.itemPanel);
        if (it != ItemPanels.end())
            it->second->showItem(View);
    }
}

void SelectionPanel::useFixedFont() {
    // The flag lets the font be set only once, on the first fill.
    if (FixedFontSet)
        return;
    FixedFontSet = true;
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    PropAddressEdt->setFont(mono);
    PropIDEdt->setFont(mono);
}

void SelectionPanel::fillGeneral() {
    useFixedFont();
    // A push button's name stops at the size of its field; every name stops
    // where the node's text, with its tag, would pass its bound. A longer
    // name (read from a file) is shown cut and not edited, so that no edit
    // drops what is not shown; a push button's name longer than its field
    // is shown whole.
    const bool editable = SelectionText::isEditableName(View.name, View.placeholder);
    const int limit = SelectionText::nameLengthLimit(
        View.placeholder, View.pushButton ? View.pushButton->nameLimit() : NodeTextBound);
    // The name field is read-only only when the previous name was shown cut. In that case an empty
    // note is emitted even for an editable name, which replaces the old note.
    const bool wasNoted = PropNameEdt->isReadOnly();
    PropNameEdt->setPlaceholderText(shownText(View.placeholder));
    showInLineEdit(*PropNameEdt, View.name, std::max(limit, int(View.name.size())), editable);
    const QString note =
        editable ? QString()
                 : tooLongToEditNote(QStringLiteral("The name"), Proj.tree().textLength(View.node));
    PropNameEdt->setStatusTip(editable ? NameHint : note);
    if (!editable || wasNoted)
        emit statusNote(note);

    // The combo is rebuilt on every fill: index 0 is the default entry, then one entry per user
    // icon, labelled with field 1 of its '-'-separated line ("7-Lamp" gives "Lamp").
    PropIconCmb->clear();
    PropIconCmb->addItem(DefaultIcon);
    for (const QString& line : Proj.images().UserIconsDataLst())
        PropIconCmb->addItem(line.section(QLatin1Char('-'), 1));
    PropIconCmb->setEnabled(View.iconEnabled);
    // User icons take image indexes from firstUser upwards, shifted by one in the combo. With
    // firstUser 40 and image 42 the combo shows index 3; any other image shows the default. A
    // disabled combo gets -1, which PropIconCmbChange ignores.
    const int image = Proj.tree().image(View.node);
    const int firstUser = Proj.images().OviraObjecsIconsCount();
    const int userIcons = int(Proj.images().UserIconsDataLst().size());
    if (!View.iconEnabled)
        PropIconCmb->setCurrentIndex(-1);
    else if (image >= firstUser && image < firstUser + userIcons)
        PropIconCmb->setCurrentIndex(image - firstUser + 1);
    else
        PropIconCmb->setCurrentIndex(0);

    PropAddressLbl->setVisible(View.addressShown);
    PropAddressEdt->setVisible(View.addressShown);
    if (View.addressShown) {
        // Qt's mask "000" allows up to three digits after the literal prefix. The text is the
        // prefix followed by the number, or the prefix alone for a negative address.
        PropAddressEdt->setFixedPrefix(View.addressPrefix, QStringLiteral("000"));
        PropAddressEdt->setText(View.addressPrefix +
                                (View.address >= 0 ? QString::number(View.address) : QString()));
    }
    PropIDLbl->setVisible(View.deviceIdShown);
    PropIDEdt->setVisible(View.deviceIdShown);
    if (View.deviceIdShown) {
        // The ID prefix ends in a space, and ">hhhh hhhh" takes upper-cased hex digits in two
        // groups of four. Digits "12AB34CD" are shown as prefix + "12AB 34CD".
        const QString fixed = View.idPrefix + QLatin1Char(' ');
        PropIDEdt->setFixedPrefix(fixed, QStringLiteral(">hhhh hhhh"));
        PropIDEdt->setText(fixed + View.idDigits.left(4) + QLatin1Char(' ') + View.idDigits.mid(4));
        // The description memo is filled only when the device ID row is shown.
        describe(View.description);
    }
    GeneralPropsPnl->show();
}

void SelectionPanel::fillPushButton() {
    showButtonCommand();
    ControlButtonPnl->show();
}

void SelectionPanel::showButtonCommand() {
    const TDeviceItem* device = SelectedDevice();
    // The command is looked up only when a device is selected. Its four bytes go to CmdText; when
    // there is no command, the field is emptied.
    const auto command = device ? View.pushButton->command(device->EEPROM) : std::nullopt;
    ControlButtonCmdEdt->setText(command ? CmdText((*command)[0], (*command)[1], (*command)[2], (*command)[3])
                                         : QString());
}

bool SelectionPanel::ObjectsTreChanging() const {
    // The selection may move unless the stack reports a property edit under way.
    return !Stack->isPropertyChanging();
}

void SelectionPanel::ObjectsTreMouseDown(NodeId node) {
    if (node == NoNode)
        return;
    // While the push-button row is visible, a right-clicked node is offered as the button's
    // command, and the field is refreshed only when the assignment succeeds. Otherwise the click
    // goes to the visible item panels.
    if (!ControlButtonPnl->isHidden() && View.pushButton) {
        if (SelectionEdits::assignButtonCommand(Proj, View.SelectedDeviceIndex, *View.pushButton, node))
            showButtonCommand();
        return;
    }
    // Each item panel that is currently visible gets the click.
    for (const auto& [kind, panel] : ItemPanels) {
        if (!panel->widget()->isHidden())
            panel->treeNodeRightClicked(node);
    }
}

void SelectionPanel::focusName() {
    // With the general panel hidden there is no name field to focus.
    if (GeneralPropsPnl->isHidden())
        return;
    PropNameEdt->setFocus();
    PropNameEdt->selectAll();
}

void SelectionPanel::newProjectReset() {
    // The stack is reset before refilling with NoNode, which hides every part.
    Stack->reset();
    ObjectsTreChange(NoNode);
}

void SelectionPanel::definitionsReloaded(const QStringList& typeNames) {
    // Controls for these types are dropped before the refill, so the refill builds them again.
    Stack->dropPropertyControls(typeNames);
    ObjectsTreChange(View.node);
}

void SelectionPanel::setRightToLeft(bool on) {
    ControlButtonCmdEdt->setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
}

void SelectionPanel::PropNameEdtChange() {
    if (Filling || View.node == NoNode)
        return;
    // The push button is passed only while its row is shown.
    const bool button = View.pushButton && !ControlButtonPnl->isHidden();
    SelectionEdits::setName(Proj, View.node, PropNameEdt->text(), View.placeholder, View.SelectedDeviceIndex,
                            button ? &*View.pushButton : nullptr);
}

void SelectionPanel::PropAddressEdtChange() {
    if (Filling || View.node == NoNode)
        return;
    // The typed part includes mask blanks, and it is what isStartValue compares against.
    const QString typed = PropAddressEdt->typedPart();
    // An address run from "12" to "123" and back to "12" restores the snapshot rather than writing
    // "12" again.
    if (PropAddressEdt->runUnderWay() && AddressRun && AddressRun->isStartValue(typed))
        AddressRun->restore(Proj);
    else
        SelectionEdits::setAddress(Proj, View.node, typed);
}

void SelectionPanel::PropIDEdtChange() {
    if (Filling)
        return;
    const QString typed = PropIDEdt->typedPart();
    if (PropIDEdt->runUnderWay() && IdRun && IdRun->isStartValue(typed))
        IdRun->restore(Proj);
    else
        SelectionEdits::setDeviceId(Proj, View.SelectedDeviceIndex, typed);
}

void SelectionPanel::PropIconCmbChange(int index) {
    // A negative index comes from clear() or from a disabled combo with no current item.
    if (Filling || View.node == NoNode || index < 0)
        return;
    ObjectTree& tree = Proj.tree();
    // This is the inverse of fillGeneral's mapping: with 40 built-in icons, combo index 3 becomes
    // image 42.
    tree.setImage(View.node, index == 0 ? tree.defaultImage(View.node)
                                        : Proj.images().OviraObjecsIconsCount() + index - 1);
    Proj.MarkAsModified();
}

void SelectionPanel::ControlButtonCmdDelLblClick() {
    if (!View.pushButton || !Proj.isDeviceIndex(View.SelectedDeviceIndex))
        return;
    SelectionEdits::clearButtonCommand(Proj, View.SelectedDeviceIndex, *View.pushButton);
    // The field is emptied directly instead of looking the command up again.
    ControlButtonCmdEdt->clear();
}

bool SelectionPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only the controls given this filter in addRow and createButtonPanel reach it.
    if (auto* control = qobject_cast<QWidget*>(watched)) {
        if (event->type() == QEvent::FocusIn) {
            // The control's tool tip goes to the description memo while it holds focus, and
            // focus-out clears the memo.
            describe(control->toolTip());
            // A name shown cut says why it cannot be edited.
            if (control == PropNameEdt && PropNameEdt->isReadOnly())
                emit statusNote(PropNameEdt->statusTip());
        } else if (event->type() == QEvent::FocusOut)
            Memo.clear();
        else if (control == ControlButtonCmdEdt && event->type() == QEvent::KeyPress &&
                 static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
            ControlButtonCmdDelLblClick();
    }
    // The event is always passed on and never consumed here.
    return QWidget::eventFilter(watched, event);
}
