#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class DefinitionStore;

// What the event chains need from a device type's definition: each event's
// name and pointer address, and the public-variable names in item order.
struct TypeEvents {
    QStringList names;
    // Each event's header line in a device's event command lists: "-" and its
    // name; one copy serves every device of the type.
    QStringList headers;
    std::vector<int> cadr;
    QStringList publicVars;
};

TypeEvents readTypeEvents(const DefinitionStore& store, const QString& type);

// Reads each type once per run over the project: every read of the store
// scans the definition's lines.
class TypeEventsCache {
public:
    explicit TypeEventsCache(const DefinitionStore& store)
        : Store(store) {}
    const TypeEvents& get(const QString& type);

private:
    const DefinitionStore& Store;
    QHash<QString, TypeEvents> Cache;
};
