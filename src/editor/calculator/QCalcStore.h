#pragma once

#include "editor/calculator/QCalcFormula.h"

class SettingsStore;

// The quick calculator's formulas in the settings store, under the key
// "QCalc": "Count", then "Formula" + i and "Name" + i for each index i (the
// store's names "QCalc/Count", "QCalc/Formula0" and so on).
namespace QCalcStore {

inline const QString Group = QStringLiteral("QCalc");
// More formulas than this are never read: a damaged store cannot make the
// start loop or allocate without bound.
inline constexpr int MaxFormulas = 1000;

// The formulas at start-up. Without the key (none of "Count", "Formula0"
// and "Name0" is there): the built-in ones. With it:
// as many as "Count" says (none when it is missing or unreadable, at most
// MaxFormulas), each name read together with its formula. A name or formula
// that is missing reads as empty; the first pair with a value of the wrong
// type ends the reading there, so names and formulas always pair up.
QCalcFormulas read(const SettingsStore& store);

// Writes the formulas back at exit. Failures are silent; the values written
// before a failure stay, and values beyond the new count are left as they are.
void write(SettingsStore& store, const QCalcFormulas& formulas);

} // namespace QCalcStore
