#pragma once

// The protocols a device speaks, as its definition's `Protocols` list names
// them (DefinitionStore::protocols).
#include <QString>

namespace DeviceProtocols {

inline const QString Network = QStringLiteral("tvnt1"); // speaks to a programmer over the network
inline const QString Bus = QStringLiteral("tvnw1");     // a bus device
inline const QString FileEntry = QStringLiteral("file(*");

// Whether a Protocols list names protocol `p`: "p," occurs in the list with a
// "," appended, or, for a `p` ending in "*", the rest of `p` occurs anywhere.
// Case-sensitive; so "tvnt1" also matches the end of an entry "xtvnt1".
bool HasProtocol(const QString& protocols, const QString& p);

} // namespace DeviceProtocols
