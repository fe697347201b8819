/*
 * Returns the first numbered item (prefix + index) of a definition section whose suffix key holds
 * the given value, or an empty string when none does.
 */
#include "editor/FindDefEntry.h"

#include "editor/DefinitionStore.h"

QString FindDefEntry(const DefinitionStore& store, const QString& typeName, const QString& section,
                     const QString& prefix, const QString& suffix, const QString& value, QStringList* keys) {
    const int count = store.itemCount(typeName, section);
    for (int i = 0; i < count; ++i) {
        const QString item = prefix + QString::number(i);
        if (store.ReadDeviceIniString(typeName, section, item + suffix, QString()) != value)
            continue;
        if (keys) {
            // On a match, each key name is replaced in place by that item's value for it, read
            // with an empty default.
            for (QString& key : *keys)
                key = store.ReadDeviceIniString(typeName, section, item + key, QString());
        }
        return item;
    }
    return QString();
}
