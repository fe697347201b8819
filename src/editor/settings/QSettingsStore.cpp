/*
 * Adapts a QSettings object, owned through a unique_ptr, to SettingsStore, turning each QVariant
 * into a status and a 32-bit integer or a text.
 */
#include "editor/settings/QSettingsStore.h"

#include <limits>

QSettingsStore::QSettingsStore()
    : Settings(std::make_unique<QSettings>()) {}

QSettingsStore::QSettingsStore(const QString& iniFile)
    : Settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

bool QSettingsStore::exists() const {
    // Any key at all counts; a store without keys is a first run.
    return !Settings->allKeys().isEmpty();
}

SettingsStore::Read<qint32> QSettingsStore::readInteger(const QString& name) const {
    const QVariant v = Settings->value(name);
    if (!v.isValid())
        return {Status::Missing, 0};
    switch (v.typeId()) {
    // Ini files give every value as text, so an integer is parsed in base 10: "42" reads Ok 42,
    // while "4x" or a number outside int range reads WrongType.
    case QMetaType::QString: {
        bool ok = false;
        const int value = v.toString().toInt(&ok, 10);
        return ok ? Read<qint32>{Status::Ok, value} : Read<qint32>{Status::WrongType, 0};
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        bool ok = false;
        const qlonglong value = v.toLongLong(&ok);
        // Native integer types pass only within qint32 range; a UInt of 4294967295 reads
        // WrongType.
        if (ok && value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
            return {Status::Ok, qint32(value)};
        return {Status::WrongType, 0};
    }
    default:
        return {Status::WrongType, 0};
    }
}

SettingsStore::Read<QString> QSettingsStore::readString(const QString& name) const {
    const QVariant v = Settings->value(name);
    if (!v.isValid())
        return {Status::Missing, {}};
    // Text only: an integer-typed value reads WrongType, as in MemorySettingsStore.
    if (v.typeId() != QMetaType::QString)
        return {Status::WrongType, {}};
    return {Status::Ok, v.toString()};
}

bool QSettingsStore::openForWriting() {
    return Settings->isWritable();
}

bool QSettingsStore::writeInteger(const QString& name, qint32 value) {
    Settings->setValue(name, value);
    // setValue itself returns nothing, so the result is whatever status() reports afterwards.
    return Settings->status() == QSettings::NoError;
}

bool QSettingsStore::writeString(const QString& name, const QString& value) {
    Settings->setValue(name, value);
    return Settings->status() == QSettings::NoError;
}

bool QSettingsStore::flush() {
    Settings->sync();
    return Settings->status() == QSettings::NoError;
}
