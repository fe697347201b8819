#pragma once

#include "editor/settings/MemorySettingsStore.h"

#include <QStringList>

// Settings in memory that can refuse to be written and remember the order of
// the writes.
class FakeSettingsStore final : public MemorySettingsStore {
public:
    QStringList writeOrder; // names in the order they were written
    bool writable = true;   // whether the key can be opened for writing
    QString failWriting;    // writing this value fails

    bool openForWriting() override { return writable; }

protected:
    bool write(const QString& name, Value value) override {
        if (name == failWriting)
            return false;
        writeOrder.append(name);
        return MemorySettingsStore::write(name, std::move(value));
    }
};
