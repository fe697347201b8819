/*
 * Builds the services shared by a run. Settings live in the given store, or in a memory store when
 * none is given. The listener hub and the bus monitor take their link timings from the settings.
 * loadSettings reads the store, then applies. saveSettings signals the tools first, so their own
 * groups reach the store before the program's settings are written.
 */
#include "workspace/Workspace.h"

#include "editor/settings/AppSettingsIo.h"
#include "editor/settings/MemorySettingsStore.h"
#include "link/monitor/MonitorRows.h"

Workspace::Workspace(std::unique_ptr<SettingsStore> store, quint16 listenerPort, QObject* parent)
    : QObject(parent)
    , Store(store ? std::move(store) : std::make_unique<MemorySettingsStore>()) {
    Hub = std::make_unique<ListenerHub>(linkTimings(), listenerPort);
    // Named from the project as it is when each batch arrives.
    Bus = std::make_unique<BusMonitor>(Hub.get(), [this](const std::vector<QByteArray>& batch) {
        const CommandNames names(Proj, TreeNames, Names);
        return makeMonitorRows(names, batch, monitorTimeText());
    });
    // A host the monitor reached becomes the settings' IP, so the next save keeps it.
    connect(Bus.get(), &BusMonitor::addressWorked, this, [this](const QString& host) { Settings.IP = host; });
    // The maker reloads its defaults whenever the project is cleared; with Maker as context, the
    // connection ends with it.
    connect(&Proj, &Project::cleared, &Maker, [this] { Maker.LoadDefaults(); });
    // Applied once at construction, so the names and the hub's timings match the default settings
    // before any load.
    applySettings();
}

Workspace::~Workspace() = default;

void Workspace::loadSettings() {
    readAppSettings(*Store, Settings);
    applySettings();
}

bool Workspace::saveSettings() {
    emit settingsSaving();
    return writeAppSettings(*Store, Settings);
}

void Workspace::applySettings() {
    Names.IncludeGroupName = Settings.IncludeGroupName;
    Names.IncludeSubgroupName = Settings.IncludeSubgroupName;
    Names.rightToLeft = Settings.RTL;
    Hub->setTimings(linkTimings());
    emit settingsApplied();
}

QString Workspace::devicesDir() const {
    return Proj.store().devicesDir();
}

void Workspace::setDevicesDir(const QString& dir) {
    Proj.store().setDevicesDir(dir);
}

LinkTimings Workspace::linkTimings() const {
    LinkTimings timings;
    timings.TCPTimeOut = Settings.TCPTimeOut;
    timings.ResponseTimeOut = Settings.ResponseTimeOut;
    timings.MaxSendTries = Settings.MaxSendTries;
    timings.MaxWriteTries = Settings.MaxWriteTries;
    return timings;
}

QString Workspace::commandToText(quint8 group, quint8 subgroup, quint8 device, quint8 code, bool full) const {
    return CommandNames(Proj, ShownNames, Names).CommandToText(group, subgroup, device, code, full);
}

QString Workspace::addressToText(quint8 group, quint8 subgroup, quint8 device) const {
    return CommandNames(Proj, ShownNames, Names).AddressToText(group, subgroup, device);
}

ChainCompileResult Workspace::compileChains() {
    // The shown name source makes the result's texts use node texts as windows show them; the hook
    // runs only when some were left out and a hook is set.
    ChainCompileResult result = EventsLst2EEPROM(Proj, ShownNames);
    if (!result.notFitted.isEmpty() && ChainWarning)
        ChainWarning(result.notFitted);
    return result;
}
