/*
 * Shows the parameter text of one command, broadcast or public variable of a device, sends its
 * description through descriptionChanged, and sets the project's command to execute.
 * showItem(view) turns the selected node's kind and text into a call to showItemNamed, which
 * resolves the name to an index. showItem(device, kind, index) then fills the label and updates
 * CurrentCmd2Exec. The execute button only runs the handler given to setExecuteHandler, and it
 * stays disabled while none is set.
 */
#include "editor/chains/ui/CommandPanel.h"

#include "editor/project/Project.h"
#include "editor/selection/SelectionStep.h"
#include "widgets/GlyphLabel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString NoSendDialog = QStringLiteral("The send command dialog is not available yet.");

} // namespace

CommandPanel::CommandPanel(Project& project, QWidget* parent)
    : QWidget(parent)
    , Proj(project) {
    setObjectName(QStringLiteral("CommandPnl"));
    CommandInfoLbl = new QLabel(this);
    CommandInfoLbl->setObjectName(QStringLiteral("CommandInfoLbl"));
    CommandInfoLbl->setWordWrap(true);
    CommandInfoLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CommandInfoLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CommandExecLbl =
        new GlyphLabel(QStringLiteral("CommandExecLbl"), 0xF0A4, GlyphLabel::PanelPixelHeight,
                       QStringLiteral("Execute"), QStringLiteral("Executes this command."), this);
    // A click goes through CommandExecLblClick, which checks both enabled state and handler.
    connect(CommandExecLbl, &GlyphLabel::clicked, this, &CommandPanel::CommandExecLblClick);
    connect(CommandExecLbl, &GlyphLabel::hintChanged, this, &CommandPanel::hintChanged);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(InnerMargin, InnerMargin, InnerMargin, InnerMargin);
    row->addWidget(CommandInfoLbl, 1);
    row->addWidget(CommandExecLbl, 0, Qt::AlignTop);
    // The panel starts with no handler, so the button is disabled and its tooltip is NoSendDialog.
    setExecuteHandler(nullptr);
    // A tree reset clears only the label text; CurrentCmd2Exec is left as it was.
    connect(&Proj.tree(), &ObjectTree::wasReset, CommandInfoLbl, &QLabel::clear);
}

void CommandPanel::setExecuteHandler(std::function<void()> handler) {
    Execute = std::move(handler);
    CommandExecLbl->setEnabled(bool(Execute));
    CommandExecLbl->setToolTip(Execute ? QStringLiteral("Execute") : NoSendDialog);
}

QString CommandPanel::parameterText() const {
    return CommandInfoLbl->text();
}

void CommandPanel::showItem(const SelectionView& view) {
    using CommandInfo::Kind;
    // Any item panel kind other than Broadcast or Variable is treated as a command.
    const Kind kind = view.itemPanel == ItemPanelKind::Broadcast  ? Kind::Broadcast
                      : view.itemPanel == ItemPanelKind::Variable ? Kind::Variable
                                                                  : Kind::Command;
    showItemNamed(view.SelectedDeviceIndex, kind, Proj.tree().text(view.itemNode));
    show();
}

bool CommandPanel::showItemNamed(int device, CommandInfo::Kind kind, const QString& name) {
    const int index = Proj.isDeviceIndex(device)
                          ? CommandInfo::indexOf(Proj.store(), Proj.device(device).DeviceType, kind, name)
                          : -1;
    return showItem(device, kind, index);
}

bool CommandPanel::showItem(int device, CommandInfo::Kind kind, int index) {
    using CommandInfo::Kind;
    const bool known = Proj.isDeviceIndex(device) && index >= 0 &&
                       index < CommandInfo::count(Proj.store(), Proj.device(device).DeviceType, kind);
    if (!known) {
        // Nothing of the item before may stay, least of all a command that
        // Execute would then send.
        CommandInfoLbl->clear();
        Proj.setCurrentCmd2Exec({});
        emit descriptionChanged(QString());
        return false;
    }
    const TDeviceItem& item = Proj.device(device);
    const CommandInfo::Texts t = CommandInfo::texts(Proj.store(), item.DeviceType, kind, index);
    CommandInfoLbl->setText(t.parameters);
    emit descriptionChanged(t.description);
    if (kind == Kind::Command) {
        // A device without an image header is addressed as 0.0.0.
        const quint8 g = item.hasHeader() ? item.EEPROM[ImageHeader::Group] : 0;
        const quint8 s = item.hasHeader() ? item.EEPROM[ImageHeader::Subgroup] : 0;
        const quint8 d = item.hasHeader() ? item.EEPROM[ImageHeader::Device] : 0;
        // With no namer set, the command to execute becomes empty.
        Proj.setCurrentCmd2Exec(Namer ? Namer(g, s, d, quint8(t.code)) : QString());
    } else if (kind == Kind::Broadcast) {
        // A broadcast's command is its name after BroadcastPrefix. A variable takes neither
        // branch, so the earlier command stays set.
        Proj.setCurrentCmd2Exec(CommandInfo::BroadcastPrefix +
                                CommandInfo::name(Proj.store(), item.DeviceType, kind, index));
    }
    return true;
}

void CommandPanel::CommandExecLblClick() {
    // Runs only when the button is enabled and a handler exists.
    if (CommandExecLbl->isEnabled() && Execute)
        Execute();
}
