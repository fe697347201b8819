#include "editor/calculator/QCalcStore.h"

#include "editor/settings/SettingsStore.h"

#include <algorithm>

namespace {

QString formulaKey(int i) {
    return QStringLiteral("Formula") + QString::number(i);
}

QString nameKey(int i) {
    return QStringLiteral("Name") + QString::number(i);
}

} // namespace

namespace QCalcStore {

QCalcFormulas read(const SettingsStore& store) {
    if (!store.exists())
        return builtInQCalcFormulas();
    QCalcFormulas formulas;
    const auto count = store.readInteger(QStringLiteral("Count"));
    if (count.status != SettingsStore::Status::Ok)
        return formulas;
    const int n = std::clamp(count.value, 0, MaxFormulas);
    formulas.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const auto formula = store.readString(formulaKey(i));
        const auto name = store.readString(nameKey(i));
        if (formula.status != SettingsStore::Status::Ok || name.status != SettingsStore::Status::Ok)
            break;
        formulas.push_back({name.value, formula.value});
    }
    return formulas;
}

void write(SettingsStore& store, const QCalcFormulas& formulas) {
    if (!store.openForWriting())
        return;
    if (!store.writeInteger(QStringLiteral("Count"), qint32(formulas.size())))
        return;
    for (int i = 0; i < int(formulas.size()); ++i) {
        if (!store.writeString(formulaKey(i), formulas[std::size_t(i)].formula) ||
            !store.writeString(nameKey(i), formulas[std::size_t(i)].name))
            break;
    }
    store.flush();
}

} // namespace QCalcStore
