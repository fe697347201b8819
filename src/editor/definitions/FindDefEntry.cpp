/*
 * Looks up numbered definition items by the text of one key, and maps a command code on the wire
 * to its Broadcast or Commands item.
 */
#include "editor/definitions/FindDefEntry.h"

#include "editor/definitions/DefinitionStore.h"

QString FindDefEntry(const DefinitionStore& store, const QString& typeName, const QString& section,
                     const QString& prefix, const QString& suffix, const QString& value, QStringList* keys) {
    // itemCount is bounded by the section's limit, so this loop cannot run away on a hostile
    // Count.
    const int count = store.itemCount(typeName, section);
    for (int i = 0; i < count; ++i) {
        const QString item = prefix + QString::number(i);
        if (store.ReadDeviceIniString(typeName, section, item + suffix, QString()) != value)
            continue;
        if (keys) {
            // The keys are overwritten only when an item matches; when none matches they keep the
            // suffixes they held.
            for (QString& key : *keys)
                key = store.ReadDeviceIniString(typeName, section, item + key, QString());
        }
        return item;
    }
    return QString();
}

QString FindCommandEntry(const DefinitionStore& store, const QString& typeName, int code, QStringList* keys) {
    // A response code is brought back to its command: 145 becomes 17, and 17 stays 17.
    const int c = code > 127 ? code - 128 : code;
    const QString value = QString::number(c);
    // Codes 10 to 19 try Broadcast first; when no Broadcast item has that Valu, the search falls
    // through to Commands.
    if (c >= 10 && c <= 19) {
        const QString found = FindDefEntry(store, typeName, QStringLiteral("Broadcast"),
                                           QStringLiteral("Msg"), QStringLiteral("Valu"), value, keys);
        if (!found.isEmpty())
            return found;
    }
    return FindDefEntry(store, typeName, QStringLiteral("Commands"), QStringLiteral("Cmd"),
                        QStringLiteral("Valu"), value, keys);
}
