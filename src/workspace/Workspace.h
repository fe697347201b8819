#pragma once

// Threading contract: a Workspace is made, used and destroyed on the GUI
// thread, like the project it owns. Its listener hub serves its connections on
// a thread of its own (see ListenerHub), and the bus connection sends its
// requests from a thread of its own (see MonitorLink), both handing their
// results to the GUI thread through queued calls; everything else here runs
// on the GUI thread. Shut-down: the bus connection ends before the hub it is
// subscribed to.
#include "editor/chains/EventChain.h"
#include "editor/names/CommandNames.h"
#include "editor/names/TreeNameSource.h"
#include "editor/project/Project.h"
#include "editor/script/RunExpression.h"
#include "editor/settings/AppSettings.h"
#include "editor/settings/SettingsStore.h"
#include "link/monitor/BusMonitor.h"
#include "link/session/LinkTimings.h"
#include "link/session/ListenerHub.h"
#include "panelui/maker/UiMaker.h"
#include "workspace/ProjectSelection.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The services of one program run, shared by every window: the project, the
// settings and the store they live in, the one listener hub and the one bus
// connection (the monitor's, through which single commands go), the formula
// host, the names of commands and addresses, and the compilation of the event
// command chains. Windows get it by reference and own no service of their own.
class Workspace : public QObject {
    Q_OBJECT
public:
    // Shown when a compilation left commands out: the lines of the
    // low-EEPROM warning. It runs before compileChains() returns.
    using ChainWarningHook = std::function<void(const QStringList& notFitted)>;

    // `store` is where the settings live between runs; without one they are
    // kept in memory only (tests). The listener hub uses `listenerPort`.
    explicit Workspace(std::unique_ptr<SettingsStore> store = {}, quint16 listenerPort = LinkPort,
                       QObject* parent = nullptr);
    ~Workspace() override;

    Project& project() { return Proj; }
    const Project& project() const { return Proj; }

    // --- settings ------------------------------------------------------
    AppSettings& settings() { return Settings; }
    const AppSettings& settings() const { return Settings; }
    // The store, for the groups that tools keep of their own ("QCalc",
    // "FCUI"): a value name "Group/Name" is the value Name in subkey Group.
    SettingsStore& settingsStore() { return *Store; }
    // Start-up: the stored settings over the defaults, then applied.
    void loadSettings();
    // Exit: tools write their own groups (settingsSaving), then the program's
    // settings are written. False when they could not be written.
    bool saveSettings();
    // The settings changed (the settings dialog's OK): the names and the
    // listener's timings follow, then settingsApplied tells the windows.
    void applySettings();

    // --- devices folder --------------------------------------------------
    QString devicesDir() const;
    void setDevicesDir(const QString& dir);

    // --- link ----------------------------------------------------------
    ListenerHub& listenerHub() { return *Hub; }
    // The bus connection: the monitor's link to a connection device with the
    // rows it received, and the sending of one command (through the
    // monitor's connection while there is one). The monitor window and the
    // send dialogs share it.
    BusMonitor& busMonitor() { return *Bus; }
    // The link's time-outs and tries from the settings, the rest at their defaults.
    LinkTimings linkTimings() const;

    // --- formulas --------------------------------------------------------
    ScriptHost& scriptHost() { return Script; }

    // --- names -----------------------------------------------------------
    // Whole node texts, for what is written (the bus monitor's rows, which
    // its export writes). Names that windows only show take each node text
    // as a window shows it (ShownText.h), however long: commandToText,
    // addressToText and the messages and warning lines of the event chains.
    const NameOptions& nameOptions() const { return Names; }
    const NameSource& nameSource() const { return TreeNames; }
    const NameSource& shownNameSource() const { return ShownNames; }
    QString commandToText(quint8 group, quint8 subgroup, quint8 device, quint8 code, bool full) const;
    QString addressToText(quint8 group, quint8 subgroup, quint8 device) const;

    // --- event command chains ---------------------------------------------
    // Compiles every device's event lists into its image; when commands did
    // not fit, the warning hook shows them before this returns.
    ChainCompileResult compileChains();
    void setChainWarningHook(ChainWarningHook hook) { ChainWarning = std::move(hook); }

    // --- the user-interface maker -------------------------------------------
    // Its raw script lives in the project; it is reset for every new project
    // (the project's cleared signal), whether or not its window was opened.
    UiMaker& uiMaker() { return Maker; }

    // --- the main window's selection ----------------------------------------
    ProjectSelection& selection() { return Selection; }
    const ProjectSelection& selection() const { return Selection; }

signals:
    void settingsApplied();
    // Tools that keep settings of their own write them into settingsStore() now.
    void settingsSaving();

private:
    std::unique_ptr<SettingsStore> Store;
    AppSettings Settings;
    Project Proj;
    TreeNameSource TreeNames{Proj};
    TreeNameSource ShownNames{Proj, TreeNameSource::Texts::Shown};
    NameOptions Names;
    ScriptHost Script;
    ChainWarningHook ChainWarning;
    ProjectSelection Selection{Proj};
    UiMaker Maker{Proj, Settings, *Store};
    std::unique_ptr<ListenerHub> Hub; // its thread ends before the members above go
    std::unique_ptr<BusMonitor> Bus;  // after the hub: it unsubscribes before the hub ends
};
