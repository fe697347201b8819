#pragma once

#include <QString>
#include <QStringList>

class DefinitionStore;

// Finds the first item of a definition section whose key prefix + index +
// suffix is exactly `value` (case-sensitive text comparison, so "017" or
// "0x11" never match 17) and returns prefix + index ("Cmd5"), or an empty
// string when none does. When found and `keys` is given, each entry (a key
// suffix) is replaced by that item's value of that key, empty when absent.
QString FindDefEntry(const DefinitionStore& store, const QString& typeName, const QString& section,
                     const QString& prefix, const QString& suffix, const QString& value,
                     QStringList* keys = nullptr);

// The definition item of a command code as sent to a device (a response code,
// above 127, names its command 128 lower): for broadcast codes 10-19 the
// `Broadcast` item (prefix `Msg`), otherwise the `Commands` item (prefix
// `Cmd`), matched on `Valu`. A code 10-19 that the device lists only among its
// commands is found there, so that such a command keeps its name and sizes.
QString FindCommandEntry(const DefinitionStore& store, const QString& typeName, int code, QStringList* keys);
