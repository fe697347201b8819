#include "link/frames/DeviceProtocols.h"

#include "editor/definitions/DefinitionStore.h"

namespace DeviceProtocols {

bool HasProtocol(const QString& protocols, const QString& p) {
    const QString list = protocols + QLatin1Char(',');
    const QString pattern = p.endsWith(QLatin1Char('*')) ? p.chopped(1) : p + QLatin1Char(',');
    return list.contains(pattern, Qt::CaseSensitive);
}

QString protocolsOf(const DefinitionStore& store, const QString& deviceType) {
    return store.ReadDeviceIniString(deviceType, QStringLiteral("General"), QStringLiteral("Protocols"),
                                     QString());
}

bool DeviceHasCommand(const DefinitionStore& store, const QString& deviceType, int cmd) {
    const int count = store.itemCount(deviceType, QStringLiteral("Commands"));
    for (int i = 0; i < count; ++i) {
        const QString key = QStringLiteral("Cmd%1Valu").arg(i);
        if (store.ReadDeviceIniInteger(deviceType, QStringLiteral("Commands"), key, 0) == cmd)
            return true;
    }
    return false;
}

} // namespace DeviceProtocols
