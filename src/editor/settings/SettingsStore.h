#pragma once

#include <QString>

// The place where the settings live between runs: named 32-bit integer and
// text values under one key. Reading tells a missing value from one of the
// wrong type, because the settings reader treats them differently.
class SettingsStore {
public:
    enum class Status { Ok, Missing, WrongType };
    template <typename T> struct Read {
        Status status = Status::Missing;
        T value{};
    };

    virtual ~SettingsStore() = default;

    // False when the key does not exist yet (a first run).
    virtual bool exists() const = 0;
    virtual Read<qint32> readInteger(const QString& name) const = 0;
    virtual Read<QString> readString(const QString& name) const = 0;

    // Opens the key for writing, creating it when missing.
    virtual bool openForWriting() = 0;
    virtual bool writeInteger(const QString& name, qint32 value) = 0;
    virtual bool writeString(const QString& name, const QString& value) = 0;
    // Makes the written values permanent.
    virtual bool flush() = 0;
};
