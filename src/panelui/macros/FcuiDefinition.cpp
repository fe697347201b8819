/*
 * Reads what a device type's definition gives the UI maker from the DefinitionStore. The FCUI
 * SubItems list and the FCUI command and value lists are read, and the latter two share one helper
 * that reads indexed Name/Valu pairs up to a count key. The Commands section's names and integer
 * codes are read too.
 */
#include "panelui/macros/FcuiDefinition.h"

#include "editor/definitions/DefinitionStore.h"

#include <algorithm>

namespace {

const QString Fcui = QStringLiteral("FCUI");

std::vector<FcuiList> lists(const DefinitionStore& store, const QString& type, const QString& prefix,
                            const QString& countKey) {
    // A count from the file is bounded like every other item count.
    const int count =
        std::clamp(store.ReadDeviceIniInteger(type, Fcui, countKey, 0), 0, DefinitionStore::MaxItemCount);
    std::vector<FcuiList> result;
    result.reserve(count);
    for (int k = 0; k < count; ++k) {
        const QString key = prefix + QString::number(k);
        const QString name = store.ReadDeviceIniString(type, Fcui, key + QStringLiteral("Name"), QString());
        const QString values = store.ReadDeviceIniString(type, Fcui, key + QStringLiteral("Valu"), QString());
        // Values are split at every comma, so an empty or missing Valu still gives one empty item.
        result.push_back({name, values.split(QLatin1Char(','))});
    }
    return result;
}

} // namespace

QStringList fcuiSubItems(const DefinitionStore& store, const QString& type) {
    const QString text = store.ReadDeviceIniString(type, Fcui, QStringLiteral("SubItems"), QString());
    // An empty SubItems gives an empty list, not one empty item as split would.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

std::vector<FcuiList> fcuiCommandLists(const DefinitionStore& store, const QString& type) {
    return lists(store, type, QStringLiteral("Cmd"), QStringLiteral("CmdCount"));
}

std::vector<FcuiList> fcuiValueLists(const DefinitionStore& store, const QString& type) {
    return lists(store, type, QStringLiteral("Val"), QStringLiteral("ValCount"));
}

std::vector<DeviceCommand> deviceCommands(const DefinitionStore& store, const QString& type) {
    const QString section = QStringLiteral("Commands");
    const int count = store.itemCount(type, section);
    std::vector<DeviceCommand> result;
    result.reserve(count);
    for (int k = 0; k < count; ++k) {
        const QString key = QStringLiteral("Cmd") + QString::number(k);
        result.push_back({store.ReadDeviceIniString(type, section, key + QStringLiteral("Name"), QString()),
                          store.ReadDeviceIniInteger(type, section, key + QStringLiteral("Valu"), 0)});
    }
    return result;
}
