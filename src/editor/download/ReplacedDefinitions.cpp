/*
 * Turns each ".ini" name among the written files into its type by dropping the extension, reloads
 * only types the store already has loaded, and lists those whose reload succeeded; icons and other
 * files are passed over.
 */
#include "editor/download/ReplacedDefinitions.h"

#include "editor/definitions/DefinitionStore.h"

QStringList reloadReplacedDefinitions(DefinitionStore& store, const QStringList& files) {
    QStringList reloaded;
    const QString extension = QStringLiteral(".ini");
    for (const QString& file : files) {
        if (!file.endsWith(extension))
            continue;
        const QString type = file.chopped(extension.size());
        if (store.isLoaded(type) && store.ReloadDeviceIni(type))
            reloaded.append(type);
    }
    return reloaded;
}
