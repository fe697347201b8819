#pragma once

#include "editor/settings/SettingsStore.h"

#include <QMap>

#include <variant>

// Settings in memory, with value types like the registry's: an integer read
// as text (or the reverse) is of the wrong type. A workspace made without a
// store of its own keeps its settings here, so a run that must not touch the
// user's settings (a test) starts from the defaults and leaves nothing behind.
class MemorySettingsStore : public SettingsStore {
public:
    using Value = std::variant<qint32, QString>;

    QMap<QString, Value> values;

    bool exists() const override { return !values.isEmpty(); }
    Read<qint32> readInteger(const QString& name) const override;
    Read<QString> readString(const QString& name) const override;
    bool openForWriting() override { return true; }
    bool writeInteger(const QString& name, qint32 value) override { return write(name, value); }
    bool writeString(const QString& name, const QString& value) override { return write(name, value); }
    bool flush() override { return true; }

protected:
    virtual bool write(const QString& name, Value value);
};
