/*
 * Holds the project's raw UI script and runs the maker's operations on it. Each operation builds a
 * RawScript from the project's text, edits it through a helper and stores it back through
 * setScriptText. That call refuses text past RawUiScriptBound and marks the project modified
 * unless `Filling` is set, which LoadDefaults does during a reset. The device choice list snapshot
 * feeds makeButton and chooseHardware, and the add-get checks mirror AppSettings::AutoAddGet.
 */
#include "panelui/maker/UiMaker.h"

#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"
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
// These are the low AddGetItems bits: 10 gives 0x3FF.
constexpr quint32 AddGetMask = (1u << UiMaker::AddGetItems) - 1;
}

UiMaker::UiMaker(Project& project, AppSettings& settings, SettingsStore& store, QObject* parent)
    : QObject(parent)
    , Proj(project)
    , Settings(settings)
    , Store(store) {
    Definitions.setLines(defaultButtonTypes());
}

RawScript UiMaker::script() const {
    return RawScript::fromText(Proj.rawUiScript());
}

QString UiMaker::scriptLine(int index) const {
    // lineOf yields no value past the end, which becomes an empty text.
    return RawScript::lineOf(Proj.rawUiScript(), index).value_or(QString());
}

bool UiMaker::setScript(const RawScript& script) {
    return setScriptText(script.text());
}

bool UiMaker::setScriptText(const QString& text) {
    // Unchanged text succeeds without a bound check or a modified mark.
    if (text == Proj.rawUiScript())
        return true;
    if (!RawUiScriptBound.holds(text)) {
        emit scriptTooLong();
        return false;
    }
    Proj.setRawUiScript(text);
    // During a reset the project stays unmodified.
    if (!Filling)
        Proj.MarkAsModified();
    return true;
}

QString UiMaker::scriptTooLongMessage() {
    return tooLongMessage(QStringLiteral("The raw script"), RawUiScriptBound);
}

QString UiMaker::defaultsFile() const {
    // A devices folder "D:/x/Devices" gives "D:/x/FCUI_Def.txt".
    return QDir::cleanPath(
        QDir(Proj.store().devicesDir()).filePath(QStringLiteral("../") + DefaultsFileName));
}

QStringList UiMaker::LoadDefaults() {
    QStringList messages;
    const QString file = defaultsFile();
    // Without the file, no message is given and the definitions stay as they are.
    if (QFileInfo::exists(file)) {
        const QString error = Definitions.load(file);
        if (!error.isEmpty())
            messages << QStringLiteral("The default button types could not be read.\n%1").arg(error);
    }

    // `Filling` is set before setScript, so the fresh script does not mark the project modified.
    Filling = true;
    RawScript fresh;
    fresh.append(DefaultAbout);
    fresh.append(DefaultGroups);
    // The remembered lines, in this order, when the subkey is there (it is
    // when it holds either value): a value that is not a text ends the
    // reading, an absent one empties its line.
    const SettingsStore::Read<QString> stored[] = {Store.readString(AboutValue),
                                                   Store.readString(GroupsValue)};
    if (stored[0].status != SettingsStore::Status::Missing ||
        stored[1].status != SettingsStore::Status::Missing) {
        // `stored` is indexed by line number, so this relies on AboutLine and GroupsLine being 0
        // and 1. A WrongType about line stops before the groups line too.
        for (int line = AboutLine; line <= GroupsLine; ++line) {
            if (stored[line].status == SettingsStore::Status::WrongType)
                break;
            fresh.replace(line, stored[line].value);
        }
    }
    setScript(fresh);
    // Bits beyond the group count in the setting are dropped.
    AddGetChecks = quint32(Settings.AutoAddGet) & AddGetMask;
    // `Filling` is cleared before the signals, so changes made by their handlers mark the project.
    Filling = false;
    emit addGetChecksChanged();
    emit wasReset();
    if (!messages.isEmpty())
        emit resetProblems(messages);
    return messages;
}

bool UiMaker::Remember() {
    // The steps short-circuit, so nothing more is written after the first failure, and flush runs
    // only after both writes.
    return Store.openForWriting() && Store.writeString(AboutValue, scriptLine(AboutLine)) &&
           Store.writeString(GroupsValue, scriptLine(GroupsLine)) && Store.flush();
}

// The about and groups lines are set each time the Basic Information tab is
// shown: when they stay as they are, a large script is not read whole.
void UiMaker::setAbout(const QString& contact, const QString& company) {
    // An unchanged line returns before the whole script is parsed.
    if (RawScript::lineOf(Proj.rawUiScript(), AboutLine) == aboutLine(contact, company))
        return;
    RawScript s = script();
    BasicInformation::setAbout(s, contact, company);
    setScript(s);
}

void UiMaker::setTiles(const TileChoices& tiles) {
    if (RawScript::lineOf(Proj.rawUiScript(), GroupsLine) == groupsLine(tiles))
        return;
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
    // A caret below 0 means the command did not apply, and nothing is stored.
    if (caret >= 0 && !setScript(s))
        return -1;
    return caret;
}

MadeButton UiMaker::makeButton(const ButtonRequest& request) const {
    return ButtonMaker::make(Proj, Choices, Definitions.lines(), request);
}

int UiMaker::insertButton(const MadeButton& made) {
    if (!made.ok())
        return -1;
    RawScript s = script();
    const int at = ButtonMaker::insertIntoGroup(s, made.group, made.line);
    if (!setScript(s))
        return -1;
    Proj.MarkAsModified();
    return at;
}

void UiMaker::setAddGetChecks(quint32 checks) {
    AddGetChecks = checks & AddGetMask;
    Settings.AutoAddGet = int(AddGetChecks);
    emit addGetChecksChanged();
}

void UiMaker::rebuildDeviceChoices(const NameSource& nodes, const NameOptions& options) {
    Choices = DeviceChoiceList::build(Proj, nodes, options);
    emit deviceChoicesChanged();
}

QString UiMaker::chooseHardware(int slot, int choice) {
    // An out-of-range choice does nothing and shows no message.
    if (!Choices.isIndex(choice))
        return {};
    MacroDevice device;
    QString problem = Choices.macroDevice(Proj, choice, device);
    if (!problem.isEmpty())
        return problem;
    RawScript s = script();
    problem = HardwareSlots::chooseDevice(s, Proj, device, slot);
    if (!problem.isEmpty())
        return problem;
    // The bound is checked here so the caller gets the message to show, and setScript is not
    // reached with too long a text.
    if (!RawUiScriptBound.holds(s.text()))
        return scriptTooLongMessage();
    setScript(s);
    Proj.MarkAsModified();
    return {};
}

void UiMaker::clearHardware(int slot) {
    RawScript s = script();
    if (HardwareSlots::clearSlot(s, slot))
        setScript(s);
    // The first remote's "None" marks the project only through its line.
    if (slot != HardwareSlots::RemoteControl1)
        Proj.MarkAsModified();
}

std::array<int, HardwareSlots::Slots.size()> UiMaker::hardwareChoices() const {
    return HardwareSlots::readSlots(script(), Proj, Choices);
}

QStringList UiMaker::remoteEvents() const {
    return RemoteEvents::read(script());
}

bool UiMaker::setRemoteEvents(const QStringList& lines) {
    RawScript s = script();
    // An unchanged block returns true without storing, and otherwise the result is whether
    // setScript stored the text.
    return !RemoteEvents::rewrite(s, lines) || setScript(s);
}
