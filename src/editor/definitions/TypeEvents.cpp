/*
 * Reads a type's event names, header lines and CAdr values from its Events section, then its
 * public variable names from PublicVars. TypeEventsCache keeps one result per type name.
 */
#include "editor/definitions/TypeEvents.h"

#include "editor/definitions/DefinitionStore.h"

namespace {
const QString EventsSection = QStringLiteral("Events");
const QString PublicVarsSection = QStringLiteral("PublicVars");
} // namespace

TypeEvents readTypeEvents(const DefinitionStore& store, const QString& type) {
    TypeEvents events;
    // itemCount sets how many numbered items are read; with 2 events the keys are Evnt0Name,
    // Evnt0CAdr, Evnt1Name and Evnt1CAdr.
    const int count = store.itemCount(type, EventsSection);
    events.cadr.reserve(count);
    for (int e = 0; e < count; ++e) {
        const QString item = QStringLiteral("Evnt") + QString::number(e);
        // A missing name or address still yields an event, with an empty name and address 0, so
        // all three lists keep the same length.
        events.names.append(
            store.ReadDeviceIniString(type, EventsSection, item + QStringLiteral("Name"), QString()));
        events.headers.append(QLatin1Char('-') + events.names.back());
        events.cadr.push_back(
            store.ReadDeviceIniInteger(type, EventsSection, item + QStringLiteral("CAdr"), 0));
    }
    const int vars = store.itemCount(type, PublicVarsSection);
    for (int v = 0; v < vars; ++v)
        events.publicVars.append(store.ReadDeviceIniString(
            type, PublicVarsSection, QStringLiteral("Var") + QString::number(v) + QStringLiteral("Name"),
            QString()));
    return events;
}

const TypeEvents& TypeEventsCache::get(const QString& type) {
    auto it = Cache.find(type);
    // Only a type's first request reads the store; later ones return the stored result.
    if (it == Cache.end())
        it = Cache.insert(type, readTypeEvents(Store, type));
    return *it;
}
