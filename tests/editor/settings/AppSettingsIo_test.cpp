/*
 * Checks readAppSettings and writeAppSettings against a FakeSettingsStore that records the values
 * and the order of writes. Reading goes key by key in a fixed order. A missing or text-typed
 * integer or Boolean ends it, leaving that setting and all later ones at their defaults. Missing
 * texts and recent entries read as empty and let the reading go on. Writing follows the same order
 * and stops at the first failing key. fullStore, readFrom and readOrder let each setting be
 * compared with either a full read or the defaults.
 */
#include "editor/FakeSettingsStore.h"
#include "editor/settings/AppSettingsIo.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A store in which every value differs from its default.
FakeSettingsStore fullStore() {
    // MaximizedWindow is 0 here, so the window position is read, and its absence ends the reading.
    FakeSettingsStore store;
    auto& v = store.values;
    v[QStringLiteral("MaximizedWindow")] = 0;
    v[QStringLiteral("WindowLeft")] = 10;
    v[QStringLiteral("WindowTop")] = 20;
    v[QStringLiteral("WindowWidth")] = 800;
    v[QStringLiteral("WindowHeight")] = 650;
    v[QStringLiteral("SplitterLeft")] = 300;
    v[QStringLiteral("RTL")] = 1;
    v[QStringLiteral("IP")] = QStringLiteral("10.0.0.7");
    v[QStringLiteral("Repositries")] = QStringLiteral("http://a/x.ovx\r\nhttp://b/y.ovx");
    v[QStringLiteral("RecentCount")] = 2;
    v[QStringLiteral("Recent0")] = QStringLiteral("/p/new.ovp");
    v[QStringLiteral("Recent1")] = QStringLiteral("/p/old.ovp");
    v[QStringLiteral("TCPTimeOut")] = 1500;
    v[QStringLiteral("ResponseTimeOut")] = 9000;
    v[QStringLiteral("MaxWriteTries")] = 4;
    v[QStringLiteral("MaxSendTries")] = 6;
    v[QStringLiteral("MakeBackup")] = 0;
    v[QStringLiteral("IncludeGroupName")] = 0;
    v[QStringLiteral("IncludeSubgroupName")] = 0;
    v[QStringLiteral("UseIndy")] = 7; // any non-zero value is true
    v[QStringLiteral("AutoAddGet")] = 5;
    return store;
}

AppSettings readFrom(const FakeSettingsStore& store) {
    AppSettings s;
    // readAppSettings fills s in place; starting from a default AppSettings leaves every setting
    // it does not reach at its default.
    readAppSettings(store, s);
    return s;
}

// One setting: the stored values it comes from, and whether a read result
// holds its default or the value of fullStore().
struct Field {
    const char* name;
    QStringList values;
    // Compares one member of two settings, so a test can check it against either a full read or
    // the defaults.
    std::function<bool(const AppSettings&, const AppSettings&)> same;
};

// The pointer to member lets one template build the comparison for members of any type.
template <typename M> Field field(const char* name, QStringList values, M AppSettings::*member) {
    return {name, values, [member](const AppSettings& a, const AppSettings& b) {
                return a.*member == b.*member;
            }};
}

// The fields in the order in which they are read.
const std::vector<Field>& readOrder() {
    // MaximizedWindow is left out, since its absence stops the reading before anything else and is
    // tested apart.
    static const std::vector<Field> order = {
        field("rect", {"WindowLeft", "WindowTop", "WindowWidth", "WindowHeight"}, &AppSettings::WindowRect),
        field("splitter", {"SplitterLeft"}, &AppSettings::SplitterLeft),
        field("rtl", {"RTL"}, &AppSettings::RTL),
        field("ip", {"IP"}, &AppSettings::IP),
        field("repos", {"Repositries"}, &AppSettings::Repositories),
        field("recent", {"RecentCount"}, &AppSettings::RecentList),
        field("tcp", {"TCPTimeOut"}, &AppSettings::TCPTimeOut),
        field("resp", {"ResponseTimeOut"}, &AppSettings::ResponseTimeOut),
        field("write", {"MaxWriteTries"}, &AppSettings::MaxWriteTries),
        field("send", {"MaxSendTries"}, &AppSettings::MaxSendTries),
        field("backup", {"MakeBackup"}, &AppSettings::MakeBackup),
        field("group", {"IncludeGroupName"}, &AppSettings::IncludeGroupName),
        field("subgroup", {"IncludeSubgroupName"}, &AppSettings::IncludeSubgroupName),
        field("indy", {"UseIndy"}, &AppSettings::UseIndy),
        field("autoaddget", {"AutoAddGet"}, &AppSettings::AutoAddGet),
    };
    return order;
}

} // namespace

TEST(AppSettingsIo, FirstRunKeepsEveryDefault) {
    // With no keys at all, every setting keeps its default and no window rect is set.
    const AppSettings s = readFrom(FakeSettingsStore{});
    EXPECT_EQ(s, AppSettings{});
    EXPECT_EQ(s.IP, AppSettings::DefaultIP);
    EXPECT_EQ(s.TCPTimeOut, 3000);
    EXPECT_EQ(s.ResponseTimeOut, 7000);
    EXPECT_EQ(s.MaxSendTries, 5);
    EXPECT_EQ(s.MaxWriteTries, 3);
    EXPECT_TRUE(s.MakeBackup && s.IncludeGroupName && s.IncludeSubgroupName);
    EXPECT_FALSE(s.UseIndy || s.RTL || s.MaximizedWindow);
    EXPECT_EQ(s.AutoAddGet, 861);
    EXPECT_EQ(s.SplitterLeft, 283);
    EXPECT_FALSE(s.WindowRect.has_value());
}

TEST(AppSettingsIo, ReadsEveryValue) {
    const AppSettings s = readFrom(fullStore());
    EXPECT_EQ(s.WindowRect, QRect(10, 20, 800, 650));
    EXPECT_FALSE(s.MaximizedWindow);
    EXPECT_EQ(s.SplitterLeft, 300);
    EXPECT_TRUE(s.RTL);
    EXPECT_EQ(s.IP, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(s.Repositories, QStringLiteral("http://a/x.ovx\r\nhttp://b/y.ovx"));
    EXPECT_EQ(s.RecentList, QStringList({QStringLiteral("/p/new.ovp"), QStringLiteral("/p/old.ovp")}));
    EXPECT_EQ(s.TCPTimeOut, 1500);
    EXPECT_EQ(s.ResponseTimeOut, 9000);
    EXPECT_EQ(s.MaxWriteTries, 4);
    EXPECT_EQ(s.MaxSendTries, 6);
    EXPECT_FALSE(s.MakeBackup || s.IncludeGroupName || s.IncludeSubgroupName);
    EXPECT_TRUE(s.UseIndy);
    EXPECT_EQ(s.AutoAddGet, 5);
}

// For each integer or Boolean value, missing or of the wrong type: the
// settings read before it hold the stored values, it and all later ones
// their defaults.
TEST(AppSettingsIo, FirstBadIntegerEndsTheReading) {
    const AppSettings full = readFrom(fullStore());
    const AppSettings defaults;
    const auto& order = readOrder();
    for (std::size_t bad = 0; bad < order.size(); ++bad) {
        for (const QString& name : order[bad].values) {
            // IP and Repositries are texts, whose absence does not end the reading; they are
            // tested below.
            if (name == QLatin1String("IP") || name == QLatin1String("Repositries"))
                continue; // texts: see below
            for (const bool missing : {true, false}) {
                FakeSettingsStore store = fullStore();
                if (missing)
                    store.values.remove(name);
                else
                    store.values[name] = QStringLiteral("12");
                const AppSettings s = readFrom(store);
                for (std::size_t f = 0; f < order.size(); ++f) {
                    // Fields read before the bad one must match a full read, and the rest the
                    // defaults. Any one of the four window keys being bad leaves the rect unset.
                    const AppSettings& expected = f < bad ? full : defaults;
                    EXPECT_TRUE(order[f].same(s, expected))
                        << qPrintable(name) << (missing ? " missing" : " text") << ": field "
                        << order[f].name;
                }
            }
        }
    }
}

TEST(AppSettingsIo, MissingMaximizedFlagReadsNothing) {
    FakeSettingsStore store = fullStore();
    store.values.remove(QStringLiteral("MaximizedWindow"));
    // The maximized flag is read first, so without it nothing at all is taken.
    EXPECT_EQ(readFrom(store), AppSettings{});
}

TEST(AppSettingsIo, MissingTextReadsAsEmptyAndReadingGoesOn) {
    for (const char* name : {"IP", "Repositries"}) {
        FakeSettingsStore store = fullStore();
        store.values.remove(QString::fromLatin1(name));
        AppSettings expected = readFrom(fullStore());
        (QLatin1String(name) == QLatin1String("IP") ? expected.IP : expected.Repositories).clear();
        EXPECT_EQ(readFrom(store), expected) << name;
    }
}

TEST(AppSettingsIo, TextOfAnotherTypeEndsTheReading) {
    FakeSettingsStore store = fullStore();
    // An integer where IP's text belongs ends the reading. RTL, read before it, keeps its stored
    // value, while IP, the repositories and the time-outs fall back to their defaults.
    store.values[QStringLiteral("IP")] = 5;
    const AppSettings s = readFrom(store);
    EXPECT_TRUE(s.RTL);
    EXPECT_EQ(s.IP, AppSettings::DefaultIP);
    EXPECT_EQ(s.Repositories, AppSettings::DefaultRepositories);
    EXPECT_EQ(s.TCPTimeOut, 3000);
}

TEST(AppSettingsIo, RecentEntries) {
    struct Case {
        const char* what;
        int count;
        std::vector<int> present; // indexes of stored entries
        QStringList expected;
    };
    const Case cases[] = {
        {"count capped at ten",
         12,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9"}},
        {"missing entry skipped", 3, {0, 2}, {"f0", "f2"}},
        {"negative count", -4, {0}, {}},
    };
    // Twelve entries yield only ten, a missing entry is left out without a gap, and a negative
    // count reads none. In every case the reading still reaches AutoAddGet.
    for (const Case& c : cases) {
        FakeSettingsStore store = fullStore();
        // Recent0 and Recent1 from fullStore are removed so that only the listed entries are
        // stored.
        store.values[QStringLiteral("RecentCount")] = c.count;
        store.values.remove(QStringLiteral("Recent0"));
        store.values.remove(QStringLiteral("Recent1"));
        for (int i : c.present)
            store.values[QStringLiteral("Recent%1").arg(i)] = QStringLiteral("f%1").arg(i);
        const AppSettings s = readFrom(store);
        EXPECT_EQ(s.RecentList, c.expected) << c.what;
        EXPECT_EQ(s.AutoAddGet, 5) << c.what << ": the reading went on";
    }
}

TEST(AppSettingsIo, TimeOutsAndTriesAreAtLeastOne) {
    FakeSettingsStore store = fullStore();
    store.values[QStringLiteral("TCPTimeOut")] = 0;
    store.values[QStringLiteral("ResponseTimeOut")] = -5;
    store.values[QStringLiteral("MaxWriteTries")] = 0;
    store.values[QStringLiteral("MaxSendTries")] = -1;
    // Zero and negative time-outs and try counts are raised to 1. MakeBackup, read after them,
    // shows the reading went on.
    const AppSettings s = readFrom(store);
    EXPECT_EQ(s.TCPTimeOut, 1);
    EXPECT_EQ(s.ResponseTimeOut, 1);
    EXPECT_EQ(s.MaxWriteTries, 1);
    EXPECT_EQ(s.MaxSendTries, 1);
    EXPECT_FALSE(s.MakeBackup);
}

TEST(AppSettingsIo, MaximizedWindowWithoutPositionReadsOn) {
    FakeSettingsStore store = fullStore();
    // With the window maximized, a missing position leaves the rect unset but no longer ends the
    // reading. Once WindowTop is back, the whole rect is read.
    store.values[QStringLiteral("MaximizedWindow")] = 1;
    store.values.remove(QStringLiteral("WindowTop"));
    const AppSettings s = readFrom(store);
    EXPECT_TRUE(s.MaximizedWindow);
    EXPECT_FALSE(s.WindowRect.has_value());
    EXPECT_EQ(s.AutoAddGet, 5);

    store.values[QStringLiteral("WindowTop")] = 20;
    EXPECT_EQ(readFrom(store).WindowRect, QRect(10, 20, 800, 650));
}

TEST(AppSettingsIo, DefaultAccessKey) {
    struct Case {
        std::optional<FakeSettingsStore::Value> stored;
        QString expected;
    };
    const QString builtIn = AppSettings::DefaultAccessKeyBuiltIn;
    // Only eight hex digits are kept, upper-cased. Nine digits, a blank, an empty text or an
    // integer each give the built-in key.
    const Case cases[] = {
        {std::nullopt, builtIn},
        {QStringLiteral("00c0ffee"), QStringLiteral("00C0FFEE")},
        {QStringLiteral("123456789"), builtIn},
        {QStringLiteral("12 34"), builtIn},
        {QStringLiteral(""), builtIn},
        {1234, builtIn},
    };
    for (const Case& c : cases) {
        FakeSettingsStore store = fullStore();
        // A reading that stops early still takes the key.
        store.values.remove(QStringLiteral("SplitterLeft"));
        if (c.stored)
            store.values[QStringLiteral("DefaultAccessKey")] = *c.stored;
        EXPECT_EQ(readFrom(store).DefaultAccessKey, c.expected);
    }
}

TEST(AppSettingsIo, WritesEveryValueInOrder) {
    AppSettings s = readFrom(fullStore());
    // A key other than the built-in one shows on reading back that the key was not written.
    s.DefaultAccessKey = QStringLiteral("CAFE0001");
    FakeSettingsStore store;
    ASSERT_TRUE(writeAppSettings(store, s));
    const QStringList expected = {"MaximizedWindow",
                                  "WindowLeft",
                                  "WindowTop",
                                  "WindowWidth",
                                  "WindowHeight",
                                  "SplitterLeft",
                                  "RTL",
                                  "IP",
                                  "Repositries",
                                  "RecentCount",
                                  "Recent0",
                                  "Recent1",
                                  "TCPTimeOut",
                                  "ResponseTimeOut",
                                  "MaxWriteTries",
                                  "MaxSendTries",
                                  "MakeBackup",
                                  "IncludeGroupName",
                                  "IncludeSubgroupName",
                                  "UseIndy",
                                  "AutoAddGet"};
    EXPECT_EQ(store.writeOrder, expected);
    // UseIndy, read as true from the stored 7, is written back as 1.
    EXPECT_EQ(std::get<qint32>(store.values[QStringLiteral("UseIndy")]), 1);
    AppSettings back = s;
    back.DefaultAccessKey = AppSettings::DefaultAccessKeyBuiltIn; // never written
    EXPECT_EQ(readFrom(store), back);
}

TEST(AppSettingsIo, MaximizedWindowStillWritesItsNormalGeometry) {
    AppSettings s;
    s.MaximizedWindow = true;
    // The normal geometry is kept while maximized, so the flag and the rect are both written and
    // read back unchanged.
    s.WindowRect = QRect(40, 50, 700, 600);
    FakeSettingsStore store;
    writeAppSettings(store, s);
    EXPECT_EQ(std::get<qint32>(store.values[QStringLiteral("MaximizedWindow")]), 1);
    EXPECT_EQ(std::get<qint32>(store.values[QStringLiteral("WindowWidth")]), 700);
    EXPECT_EQ(readFrom(store), s);
}

TEST(AppSettingsIo, NewestTenRecentFilesAreWritten) {
    AppSettings s;
    for (int i = 0; i < 12; ++i)
        s.RecentList.append(QStringLiteral("/p/%1.ovp").arg(i));
    FakeSettingsStore store;
    writeAppSettings(store, s);
    // Of twelve entries, only Recent0 to Recent9 are written, holding the first ten of the list.
    EXPECT_EQ(std::get<qint32>(store.values[QStringLiteral("RecentCount")]), 10);
    EXPECT_EQ(std::get<QString>(store.values[QStringLiteral("Recent9")]), QStringLiteral("/p/9.ovp"));
    EXPECT_FALSE(store.values.contains(QStringLiteral("Recent10")));
}

TEST(AppSettingsIo, WritingStopsAtTheFirstFailure) {
    FakeSettingsStore store;
    store.failWriting = QStringLiteral("IP");
    EXPECT_FALSE(writeAppSettings(store, AppSettings{}));
    // A default AppSettings has no window rect, so no window keys follow MaximizedWindow. The
    // failing IP is not in the write order, and nothing after it is tried.
    EXPECT_EQ(store.writeOrder, QStringList({"MaximizedWindow", "SplitterLeft", "RTL"}));

    FakeSettingsStore locked;
    locked.writable = false;
    EXPECT_FALSE(writeAppSettings(locked, AppSettings{}));
    // A store that is not writable takes no value at all.
    EXPECT_TRUE(locked.values.isEmpty());
}
