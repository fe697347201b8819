#pragma once

#include <QStringList>

class DefinitionStore;

// After a download: the loaded definitions whose files it replaced (the
// ".ini" files among `files`) are read again, so that the project works with
// what is now in the devices folder, as it would after opening it anew. A
// replacement that does not load leaves the loaded definition as it was.
// Returns the types read again.
QStringList reloadReplacedDefinitions(DefinitionStore& store, const QStringList& files);
