#pragma once

#include "panelui/buttons/ButtonMaker.h"
#include "panelui/buttons/ButtonTypeText.h"
#include "panelui/hardware/HardwareSlots.h"
#include "panelui/macros/DeviceChoiceList.h"
#include "panelui/script/RawEditor.h"
#include "panelui/script/RawScript.h"
#include "panelui/script/ScriptLayout.h"

#include <QObject>
#include <QStringList>

struct AppSettings;
class NameSource;
class Project;
class SettingsStore;
struct NameOptions;

// The user-interface maker without its window: the project's raw script and
// the operations its tabs run on it, the button-type definitions, the device
// choice list and the add-get choices, and the reset for a new project.
// Every change of the raw script marks the project modified, except while
// the reset fills it.
class UiMaker : public QObject {
    Q_OBJECT
public:
    static inline const QString DefaultsFileName = QStringLiteral("FCUI_Def.txt");
    // The maker's own values in the settings store, in its subkey "FCUI".
    static inline const QString AboutValue = QStringLiteral("FCUI/About");
    static inline const QString GroupsValue = QStringLiteral("FCUI/Groups");
    static constexpr quint32 AddGetItems = 10; // one per button group

    // `store` keeps the remembered lines between runs; `settings` holds
    // `AutoAddGet`.
    UiMaker(Project& project, AppSettings& settings, SettingsStore& store, QObject* parent = nullptr);

    Project& project() { return Proj; }
    const Project& project() const { return Proj; }

    // ---- the raw script ---------------------------------------------------
    RawScript script() const;
    // One line of it, without reading the rest; empty past the end.
    QString scriptLine(int index) const;
    // Stores the script in the project, marking it modified when its text
    // changed. A script past its bound (RawUiScriptBound) is not stored:
    // false, and `scriptTooLong` tells the window.
    bool setScript(const RawScript& script);
    // The same for the script's whole text (lines joined by CR LF).
    bool setScriptText(const QString& text);
    // The warning for an edit or an operation that was not done because the
    // raw script would have grown past its bound.
    static QString scriptTooLongMessage();

    // ---- reset for a new project, and Remember -----------------------------
    // The button types from FCUI_Def.txt one level above the devices folder
    // when it exists, the default about and groups lines or the remembered
    // ones, the add-get choices from `AutoAddGet`. Never marks the project
    // modified. Returns the messages to show (a defaults file that cannot be
    // read); the reset completes either way.
    QStringList LoadDefaults();
    QString defaultsFile() const;
    // Stores lines 0 and 1 for every later reset; false when they could not
    // be written.
    bool Remember();

    // ---- Basic Information -------------------------------------------------
    void setAbout(const QString& contact, const QString& company);
    void setTiles(const ScriptLayout::TileChoices& tiles);

    // ---- the raw-script editor's commands -----------------------------------
    enum class RawCommand { MoveUp, MoveDown, Delete, InsertPage };
    // The caret line after the command, -1 when it does not apply there.
    int runRawCommand(RawCommand command, int caretLine);

    // ---- button types and add-get choices ------------------------------------
    // The definitions hold the default button types from the start.
    ButtonTypeText& definitions() { return Definitions; }
    const ButtonTypeText& definitions() const { return Definitions; }
    // Makes the chosen button's line from the definitions and the device
    // choice list; nothing changes yet.
    MadeButton makeButton(const ButtonRequest& request) const;
    // Puts a made line into its group's block and marks the project
    // modified; returns the line's index, -1 when the script has no room.
    int insertButton(const MadeButton& made);
    // Bit i: item i of the add-get group list is ticked.
    quint32 addGetChecks() const { return AddGetChecks; }
    // The user ticked the items `checks`: `AutoAddGet` follows.
    void setAddGetChecks(quint32 checks);

    // ---- the device choice list ---------------------------------------------
    // A new snapshot of the project's devices.
    void rebuildDeviceChoices(const NameSource& nodes, const NameOptions& options);
    const DeviceChoiceList& deviceChoices() const { return Choices; }

    // ---- hardware modules and remote-control events ---------------------------
    // Binds `slot` to entry `choice`; empty, or the message to show (nothing
    // was written then). An entry whose device was deleted since the list
    // was made binds nothing.
    QString chooseHardware(int slot, int choice);
    // "None".
    void clearHardware(int slot);
    std::array<int, HardwareSlots::Slots.size()> hardwareChoices() const;
    QStringList remoteEvents() const;
    // False when the script has no room for them (nothing changed).
    bool setRemoteEvents(const QStringList& lines);

signals:
    // The reset ran: the window shows its first tab again.
    void wasReset();
    // What the reset could not do, for a message; it completed anyway.
    void resetProblems(const QStringList& messages);
    // An operation was not done: the raw script would have grown past its bound.
    void scriptTooLong();
    void addGetChecksChanged();
    void deviceChoicesChanged();

private:
    Project& Proj;
    AppSettings& Settings;
    SettingsStore& Store;
    ButtonTypeText Definitions;
    DeviceChoiceList Choices;
    quint32 AddGetChecks = 0;
    bool Filling = false;
};
