/*
 * Reads and writes the program's settings through a SettingsStore, one value at a time, in one
 * fixed order used for both reading and writing. Reading goes through GuardedReader, whose typed
 * reads each return false to end the run. readGuarded is therefore one chain that stops at its
 * first failed read and leaves later fields at the values the caller passed in. readAppSettings
 * then reads the access key outside that chain. writeAppSettings opens the store, writes with
 * small lambdas in the same order, stops at the first failed write, and then flushes.
 */
#include "editor/settings/AppSettingsIo.h"

#include "editor/settings/SettingsStore.h"

#include <algorithm>

namespace {

using Status = SettingsStore::Status;

// Typed reads of one value each; false means the reading must end here.
class GuardedReader {
public:
    // Holds only a reference, so the store must outlive the reader; each read below leaves its
    // output untouched when it returns false.
    explicit GuardedReader(const SettingsStore& store)
        : Store(store) {}

    bool integer(const QString& name, int& out) {
        const auto r = Store.readInteger(name);
        if (r.status != Status::Ok)
            return false;
        out = r.value;
        return true;
    }

    bool atLeastOne(const QString& name, int& out) {
        if (!integer(name, out))
            return false;
        // Applied only to a value that read Ok; it is the same rule the dialog applies to typed
        // numbers.
        out = AppSettings::atLeastOne(out);
        return true;
    }

    bool boolean(const QString& name, bool& out) {
        // Stored as an integer; any value other than 0 reads as true, so 1 and 2 both give true,
        // and the local keeps `out` unchanged on failure.
        int value = 0;
        if (!integer(name, value))
            return false;
        out = value != 0;
        return true;
    }

    // A missing text reads as empty; only a value of another type stops.
    bool string(const QString& name, QString& out) {
        const auto r = Store.readString(name);
        if (r.status == Status::WrongType)
            return false;
        // Missing overwrites the default with an empty string, unlike the integer reads, which
        // leave the default in place.
        out = r.status == Status::Ok ? r.value : QString();
        return true;
    }

private:
    const SettingsStore& Store;
};

// The normal geometry under a maximized window. Older stores lack it, so its
// absence is no error.
std::optional<QRect> optionalRect(const SettingsStore& store) {
    // All four must read Ok; if one is missing or of the wrong type, there is no rectangle at all
    // rather than a mix of read values and zeros.
    int v[4] = {};
    const QString* names[4] = {&SettingsName::WindowLeft, &SettingsName::WindowTop,
                               &SettingsName::WindowWidth, &SettingsName::WindowHeight};
    for (int i = 0; i < 4; ++i) {
        const auto r = store.readInteger(*names[i]);
        if (r.status != Status::Ok)
            return std::nullopt;
        v[i] = r.value;
    }
    return QRect(v[0], v[1], v[2], v[3]);
}

bool readGuarded(const SettingsStore& store, AppSettings& s) {
    // The result only tells whether the chain ran to its end; fields set before a stop keep what
    // was read.
    GuardedReader r(store);
    if (!r.boolean(SettingsName::MaximizedWindow, s.MaximizedWindow))
        return false;
    if (s.MaximizedWindow) {
        s.WindowRect = optionalRect(store);
    } else {
        // Read into locals so that a stop part-way leaves WindowRect as it was.
        int left = 0, top = 0, width = 0, height = 0;
        if (!r.integer(SettingsName::WindowLeft, left) || !r.integer(SettingsName::WindowTop, top) ||
            !r.integer(SettingsName::WindowWidth, width) || !r.integer(SettingsName::WindowHeight, height))
            return false;
        s.WindowRect = QRect(left, top, width, height);
    }
    if (!r.integer(SettingsName::SplitterLeft, s.SplitterLeft) || !r.boolean(SettingsName::RTL, s.RTL) ||
        !r.string(SettingsName::IP, s.IP) || !r.string(SettingsName::Repositories, s.Repositories))
        return false;

    int count = 0;
    if (!r.integer(SettingsName::RecentCount, count))
        return false;
    // A negative stored count gives no entries; a count above MaxRecent reads only the first
    // MaxRecent names.
    count = std::clamp(count, 0, AppSettings::MaxRecent);
    // Cleared only once the count has been read, so a stop earlier keeps the default list; a stop
    // inside the loop keeps the entries read so far.
    s.RecentList.clear();
    for (int i = 0; i < count; ++i) {
        QString file;
        if (!r.string(SettingsName::RecentPrefix + QString::number(i), file))
            return false;
        // A lost entry would show as a blank menu item that opens nothing.
        if (!file.isEmpty())
            s.RecentList.append(file);
    }

    // The && chain stops at the first false, in the same order writeAppSettings writes.
    return r.atLeastOne(SettingsName::TCPTimeOut, s.TCPTimeOut) &&
           r.atLeastOne(SettingsName::ResponseTimeOut, s.ResponseTimeOut) &&
           r.atLeastOne(SettingsName::MaxWriteTries, s.MaxWriteTries) &&
           r.atLeastOne(SettingsName::MaxSendTries, s.MaxSendTries) &&
           r.boolean(SettingsName::MakeBackup, s.MakeBackup) &&
           r.boolean(SettingsName::IncludeGroupName, s.IncludeGroupName) &&
           r.boolean(SettingsName::IncludeSubgroupName, s.IncludeSubgroupName) &&
           r.boolean(SettingsName::UseIndy, s.UseIndy) && r.integer(SettingsName::AutoAddGet, s.AutoAddGet);
}

} // namespace

void readAppSettings(const SettingsStore& store, AppSettings& settings) {
    if (!store.exists())
        return;
    // Its result is dropped, so a partial read is used just as a complete one would be.
    readGuarded(store, settings);
    // Not part of the guarded run: a key that stops early must not lose it,
    // and only a well-formed key replaces the built-in one.
    const auto key = store.readString(SettingsName::DefaultAccessKey);
    // The check runs on the text as stored; the text is upper-cased only once accepted.
    if (key.status == Status::Ok && AppSettings::isAccessKey(key.value))
        settings.DefaultAccessKey = key.value.toUpper();
}

bool writeAppSettings(SettingsStore& store, const AppSettings& s) {
    // Nothing is written when the store cannot be opened.
    if (!store.openForWriting())
        return false;
    const auto integer = [&store](const QString& name, int value) {
        return store.writeInteger(name, value);
    };
    // Booleans go out as 1 or 0, which the reader's nonzero test turns back into the same value.
    const auto boolean = [&store](const QString& name, bool value) {
        return store.writeInteger(name, value ? 1 : 0);
    };
    const auto string = [&store](const QString& name, const QString& value) {
        return store.writeString(name, value);
    };

    bool ok = boolean(SettingsName::MaximizedWindow, s.MaximizedWindow);
    // Always written, also for a maximized window, so that the next run's
    // reading never stops at a missing position.
    if (ok && s.WindowRect) {
        const QRect& g = *s.WindowRect;
        ok = integer(SettingsName::WindowLeft, g.x()) && integer(SettingsName::WindowTop, g.y()) &&
             integer(SettingsName::WindowWidth, g.width()) && integer(SettingsName::WindowHeight, g.height());
    }
    ok = ok && integer(SettingsName::SplitterLeft, s.SplitterLeft) && boolean(SettingsName::RTL, s.RTL) &&
         string(SettingsName::IP, s.IP) && string(SettingsName::Repositories, s.Repositories);
    // The same cap the reader applies; entries past it are not written, and RecentCount keeps any
    // older, higher-numbered entries left in the store from being read.
    const int count = std::min<int>(s.RecentList.size(), AppSettings::MaxRecent);
    ok = ok && integer(SettingsName::RecentCount, count);
    // `ok` in the condition ends the loop at the first failed write.
    for (int i = 0; ok && i < count; ++i)
        ok = string(SettingsName::RecentPrefix + QString::number(i), s.RecentList[i]);
    ok = ok && integer(SettingsName::TCPTimeOut, s.TCPTimeOut) &&
         integer(SettingsName::ResponseTimeOut, s.ResponseTimeOut) &&
         integer(SettingsName::MaxWriteTries, s.MaxWriteTries) &&
         integer(SettingsName::MaxSendTries, s.MaxSendTries) &&
         boolean(SettingsName::MakeBackup, s.MakeBackup) &&
         boolean(SettingsName::IncludeGroupName, s.IncludeGroupName) &&
         boolean(SettingsName::IncludeSubgroupName, s.IncludeSubgroupName) &&
         boolean(SettingsName::UseIndy, s.UseIndy) && integer(SettingsName::AutoAddGet, s.AutoAddGet);
    // Values written before a failure stay, as they always have.
    return store.flush() && ok;
}
