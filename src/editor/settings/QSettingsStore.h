#pragma once

#include "editor/settings/SettingsStore.h"

#include <QSettings>

#include <memory>

// The settings in a QSettings object: the program's own (organization and
// application name) or a given file. QSettings keeps no value types in its
// files, so an integer is a value that reads as a decimal 32-bit number.
class QSettingsStore final : public SettingsStore {
public:
    // The current user's settings of this application.
    QSettingsStore();
    // An ini file, for tests and portable installs.
    explicit QSettingsStore(const QString& iniFile);

    bool exists() const override;
    Read<qint32> readInteger(const QString& name) const override;
    Read<QString> readString(const QString& name) const override;
    bool openForWriting() override;
    bool writeInteger(const QString& name, qint32 value) override;
    bool writeString(const QString& name, const QString& value) override;
    bool flush() override;

private:
    std::unique_ptr<QSettings> Settings;
};
