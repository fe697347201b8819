/*
 * Tests a device's Protocols list for one protocol by a substring search on the list with a comma
 * appended.
 */
#include "link/frames/DeviceProtocols.h"

namespace DeviceProtocols {

bool HasProtocol(const QString& protocols, const QString& p) {
    const QString list = protocols + QLatin1Char(',');
    const QString pattern = p.endsWith(QLatin1Char('*')) ? p.chopped(1) : p + QLatin1Char(',');
    return list.contains(pattern, Qt::CaseSensitive);
}

} // namespace DeviceProtocols
