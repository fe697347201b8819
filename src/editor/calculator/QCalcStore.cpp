#include "editor/calculator/QCalcStore.h"

#include "editor/settings/SettingsStore.h"

#include <algorithm>

namespace {

QString key(const QString& name) {
    return QCalcStore::Group + QLatin1Char('/') + name;
}

QString formulaKey(int i) {
    return key(QStringLiteral("Formula") + QString::number(i));
}

QString nameKey(int i) {
    return key(QStringLiteral("Name") + QString::number(i));
}

QString countKey() {
    return key(QStringLiteral("Count"));
}

// The store tells only values apart, not keys: the key is there when any of
// the values that every write of it leaves is there.
bool keyExists(const SettingsStore& store) {
    using Status = SettingsStore::Status;
    return store.readInteger(countKey()).status != Status::Missing ||
           store.readString(formulaKey(0)).status != Status::Missing ||
           store.readString(nameKey(0)).status != Status::Missing;
}

} // namespace

namespace QCalcStore {

QCalcFormulas read(const SettingsStore& store) {
    if (!keyExists(store))
        return builtInQCalcFormulas();
    QCalcFormulas formulas;
    const auto count = store.readInteger(countKey());
    if (count.status != SettingsStore::Status::Ok)
        return formulas;
    const int n = std::clamp(count.value, 0, MaxFormulas);
    formulas.reserve(std::size_t(n));
    // A missing value reads as empty; one of the wrong type ends the reading
    // before its pair, so names and formulas stay paired.
    const auto unreadable = [](const SettingsStore::Read<QString>& r) {
        return r.status == SettingsStore::Status::WrongType;
    };
    for (int i = 0; i < n; ++i) {
        const auto formula = store.readString(formulaKey(i));
        const auto name = store.readString(nameKey(i));
        if (unreadable(formula) || unreadable(name))
            break;
        formulas.push_back({name.status == SettingsStore::Status::Ok ? name.value : QString(),
                            formula.status == SettingsStore::Status::Ok ? formula.value : QString()});
    }
    return formulas;
}

void write(SettingsStore& store, const QCalcFormulas& formulas) {
    if (!store.openForWriting())
        return;
    if (!store.writeInteger(countKey(), qint32(formulas.size())))
        return;
    for (int i = 0; i < int(formulas.size()); ++i) {
        if (!store.writeString(formulaKey(i), formulas[std::size_t(i)].formula) ||
            !store.writeString(nameKey(i), formulas[std::size_t(i)].name))
            break;
    }
    store.flush();
}

} // namespace QCalcStore
