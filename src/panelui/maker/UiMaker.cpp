#include "panelui/maker/UiMaker.h"

#include "editor/project/Project.h"
#include "editor/settings/AppSettings.h"
#include "editor/settings/SettingsStore.h"
#include "panelui/buttons/DefaultButtonTypes.h"
#include "panelui/hardware/RemoteEvents.h"
#include "panelui/macros/DeviceMacros.h"
#include "panelui/script/BasicInformation.h"

#include <QDir>
#include <QFileInfo>

using namespace ScriptLayout;

namespace {
constexpr quint32 AddGetMask = (1u << UiMaker::AddGetItems) - 1;
}

UiMaker::UiMaker(Project& project, AppSettings& settings, SettingsStore& store, QObject* parent)
    : QObject(parent)
    , project_(project)
    , settings_(settings)
    , store_(store) {
    Definitions.setLines(defaultButtonTypes());
}

RawScript UiMaker::script() const {
    return RawScript::fromText(project_.rawUiScript());
}

bool UiMaker::setScript(const RawScript& script) {
    const QString text = script.text();
    if (text == project_.rawUiScript())
        return false;
    project_.setRawUiScript(text);
    if (!Filling)
        project_.MarkAsModified();
    return true;
}

QString UiMaker::defaultsFile() const {
    return QDir::cleanPath(
        QDir(project_.store().devicesDir()).filePath(QStringLiteral("../") + DefaultsFileName));
}

QStringList UiMaker::LoadDefaults() {
    QStringList messages;
    const QString file = defaultsFile();
    if (QFileInfo::exists(file)) {
        const QString error = Definitions.load(file);
        if (!error.isEmpty())
            messages << QStringLiteral("The default button types could not be read.\n%1").arg(error);
    }

    Filling = true;
    RawScript fresh;
    fresh.append(DefaultAbout);
    fresh.append(DefaultGroups);
    // The remembered lines, in this order, when the subkey is there (it is
    // when it holds either value): a value that is not a text ends the
    // reading, an absent one empties its line.
    const SettingsStore::Read<QString> stored[] = {store_.readString(AboutValue),
                                                   store_.readString(GroupsValue)};
    if (stored[0].status != SettingsStore::Status::Missing ||
        stored[1].status != SettingsStore::Status::Missing) {
        for (int line = AboutLine; line <= GroupsLine; ++line) {
            if (stored[line].status == SettingsStore::Status::WrongType)
                break;
            fresh.replace(line, stored[line].value);
        }
    }
    setScript(fresh);
    AddGetChecks = quint32(settings_.AutoAddGet) & AddGetMask;
    Filling = false;
    emit addGetChecksChanged();
    emit wasReset();
    if (!messages.isEmpty())
        emit resetProblems(messages);
    return messages;
}

bool UiMaker::Remember() {
    const RawScript s = script();
    return store_.openForWriting() && store_.writeString(AboutValue, s.line(AboutLine)) &&
           store_.writeString(GroupsValue, s.line(GroupsLine)) && store_.flush();
}

void UiMaker::setAbout(const QString& contact, const QString& company) {
    RawScript s = script();
    BasicInformation::setAbout(s, contact, company);
    setScript(s);
}

void UiMaker::setTiles(const TileChoices& tiles) {
    RawScript s = script();
    BasicInformation::setTiles(s, tiles);
    setScript(s);
}

int UiMaker::runRawCommand(RawCommand command, int caretLine) {
    RawScript s = script();
    int caret = -1;
    switch (command) {
    case RawCommand::MoveUp:
        caret = RawEditor::moveUp(s, caretLine);
        break;
    case RawCommand::MoveDown:
        caret = RawEditor::moveDown(s, caretLine);
        break;
    case RawCommand::Delete:
        caret = RawEditor::deleteLine(s, caretLine);
        break;
    case RawCommand::InsertPage:
        caret = RawEditor::insertPage(s, caretLine);
        break;
    }
    if (caret >= 0)
        setScript(s);
    return caret;
}

MadeButton UiMaker::makeButton(const ButtonRequest& request) const {
    return ButtonMaker::make(project_, Choices, Definitions.lines(), request);
}

int UiMaker::insertButton(const MadeButton& made) {
    if (!made.ok())
        return -1;
    RawScript s = script();
    const int at = ButtonMaker::insertIntoGroup(s, made.group, made.line);
    setScript(s);
    project_.MarkAsModified();
    return at;
}

void UiMaker::setAddGetChecks(quint32 checks) {
    AddGetChecks = checks & AddGetMask;
    settings_.AutoAddGet = int(AddGetChecks);
    emit addGetChecksChanged();
}

void UiMaker::rebuildDeviceChoices(const NameSource& nodes, const NameOptions& options) {
    Choices = DeviceChoiceList::build(project_, nodes, options);
    emit deviceChoicesChanged();
}

QString UiMaker::chooseHardware(int slot, int choice) {
    if (!Choices.isIndex(choice))
        return {};
    MacroDevice device;
    QString problem = Choices.macroDevice(project_, choice, device);
    if (!problem.isEmpty())
        return problem;
    RawScript s = script();
    problem = HardwareSlots::chooseDevice(s, project_, device, slot);
    if (!problem.isEmpty())
        return problem;
    setScript(s);
    project_.MarkAsModified();
    return {};
}

void UiMaker::clearHardware(int slot) {
    RawScript s = script();
    if (HardwareSlots::clearSlot(s, slot))
        setScript(s);
    // The first remote's "None" marks the project only through its line.
    if (slot != HardwareSlots::RemoteControl1)
        project_.MarkAsModified();
}

std::array<int, HardwareSlots::Slots.size()> UiMaker::hardwareChoices() const {
    return HardwareSlots::readSlots(script(), project_, Choices);
}

QStringList UiMaker::remoteEvents() const {
    return RemoteEvents::read(script());
}

void UiMaker::setRemoteEvents(const QStringList& lines) {
    RawScript s = script();
    if (RemoteEvents::rewrite(s, lines))
        setScript(s);
}
