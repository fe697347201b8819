/*
 * Each read looks the name up in the map: an absent name gives Missing, and the other variant
 * alternative gives WrongType with a zero or empty value.
 */
#include "editor/settings/MemorySettingsStore.h"

SettingsStore::Read<qint32> MemorySettingsStore::readInteger(const QString& name) const {
    const auto it = values.find(name);
    if (it == values.end())
        return {Status::Missing, 0};
    if (const auto* v = std::get_if<qint32>(&*it))
        return {Status::Ok, *v};
    return {Status::WrongType, 0};
}

SettingsStore::Read<QString> MemorySettingsStore::readString(const QString& name) const {
    const auto it = values.find(name);
    if (it == values.end())
        return {Status::Missing, {}};
    if (const auto* v = std::get_if<QString>(&*it))
        return {Status::Ok, *v};
    return {Status::WrongType, {}};
}

bool MemorySettingsStore::write(const QString& name, Value value) {
    // insert replaces any earlier value under the name, whatever its type.
    values.insert(name, std::move(value));
    return true;
}
