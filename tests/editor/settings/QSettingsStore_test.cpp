/*
 * Checks QSettingsStore, the SettingsStore that keeps the settings in an ini file through
 * QSettings. A full write and read keeps every value, and a missing file reads as a first run with
 * all defaults. Reading a single key tells a missing value from one of the wrong type.
 */
#include "editor/settings/AppSettingsIo.h"
#include "editor/settings/QSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test works on an ini file in a temporary folder, never on the user's
// own settings.
class QSettingsStoreTest : public ::testing::Test {
protected:
    // QTemporaryDir removes the folder and its file when each test ends.
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("Oivra.ini")); }
    // Writes raw ini text, so a test can store values that writeAppSettings would never produce.
    void writeFile(const QByteArray& text) {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(QSettingsStoreTest, RoundTripKeepsEveryValue) {
    AppSettings s;
    s.MaximizedWindow = true;
    s.WindowRect = QRect(-20, 15, 1024, 700);
    s.SplitterLeft = 410;
    s.RTL = true;
    s.IP = QStringLiteral("10.1.2.3");
    // Line breaks, commas and quotes must survive the file's own syntax.
    s.Repositories = QStringLiteral("http://a/x.ovx\r\nhttp://b/y,z.ovx\r\n\"q\"");
    s.RecentList = {QStringLiteral("/home/ü/Haus, neu.ovp"), QStringLiteral("/tmp/a=b;c.ovp")};
    s.TCPTimeOut = 2500;
    s.ResponseTimeOut = 1;
    s.MaxWriteTries = 9;
    s.MaxSendTries = 2;
    s.MakeBackup = false;
    s.IncludeGroupName = false;
    s.IncludeSubgroupName = true;
    s.UseIndy = true;
    // The smallest 32-bit integer, written as a sum because 2147483648 alone does not fit an int.
    s.AutoAddGet = -2147483647 - 1;
    {
        // The block ends the writing store before a second store opens the same file, so the read
        // sees what was written.
        QSettingsStore store(file());
        ASSERT_TRUE(writeAppSettings(store, s));
    }
    const QSettingsStore store(file());
    AppSettings back;
    readAppSettings(store, back);
    EXPECT_EQ(back, s);
}

TEST_F(QSettingsStoreTest, MissingFileIsAFirstRun) {
    const QSettingsStore store(file());
    EXPECT_FALSE(store.exists());
    AppSettings s;
    readAppSettings(store, s);
    EXPECT_EQ(s, AppSettings{});
}

TEST_F(QSettingsStoreTest, TellsMissingFromWrongType) {
    // "12x" is no number and 4294967296 needs more than 32 bits, so both are of the wrong type.
    // "1,2" is read as a list, not a text, while an empty value is a present, empty text.
    writeFile("[General]\nTCPTimeOut=12x\nBig=4294967296\nRTL=1\nIP=1,2\nRepositries=\n");
    const QSettingsStore store(file());
    EXPECT_TRUE(store.exists());
    using S = SettingsStore::Status;
    EXPECT_EQ(store.readInteger(QStringLiteral("TCPTimeOut")).status, S::WrongType);
    EXPECT_EQ(store.readInteger(QStringLiteral("Big")).status, S::WrongType);
    EXPECT_EQ(store.readInteger(QStringLiteral("RTL")).value, 1);
    EXPECT_EQ(store.readInteger(QStringLiteral("Nothing")).status, S::Missing);
    EXPECT_EQ(store.readString(QStringLiteral("IP")).status, S::WrongType); // a list, not a text
    EXPECT_EQ(store.readString(QStringLiteral("Repositries")).status, S::Ok);
    EXPECT_EQ(store.readString(QStringLiteral("Nothing")).status, S::Missing);
}
