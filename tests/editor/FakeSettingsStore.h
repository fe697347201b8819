#pragma once

#include "editor/settings/SettingsStore.h"

#include <QMap>
#include <QStringList>

#include <variant>

// Settings in memory, with value types like the registry's: an integer read
// as text (or the reverse) is of the wrong type.
class FakeSettingsStore final : public SettingsStore {
public:
    using Value = std::variant<qint32, QString>;

    QMap<QString, Value> values;
    QStringList writeOrder; // names in the order they were written
    bool writable = true;   // whether the key can be opened for writing
    QString failWriting;    // writing this value fails

    bool exists() const override { return !values.isEmpty(); }

    Read<qint32> readInteger(const QString& name) const override {
        const auto it = values.find(name);
        if (it == values.end())
            return {Status::Missing, 0};
        if (const auto* v = std::get_if<qint32>(&*it))
            return {Status::Ok, *v};
        return {Status::WrongType, 0};
    }

    Read<QString> readString(const QString& name) const override {
        const auto it = values.find(name);
        if (it == values.end())
            return {Status::Missing, {}};
        if (const auto* v = std::get_if<QString>(&*it))
            return {Status::Ok, *v};
        return {Status::WrongType, {}};
    }

    bool openForWriting() override { return writable; }
    bool writeInteger(const QString& name, qint32 value) override { return write(name, value); }
    bool writeString(const QString& name, const QString& value) override { return write(name, value); }
    bool flush() override { return true; }

private:
    bool write(const QString& name, Value value) {
        if (name == failWriting)
            return false;
        values.insert(name, std::move(value));
        writeOrder.append(name);
        return true;
    }
};
