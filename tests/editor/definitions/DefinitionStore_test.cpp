/*
 * Tests DefinitionStore loading device-type ini files by name from a temporary folder into
 * numbered slots, then reading strings, integers and section item counts from them. Type names
 * match without regard to case. Unloading blanks a slot that later loads skip, while unloading all
 * starts again at slot 0. A load stores nothing when the file is missing, the name holds a slash,
 * dot or blank or is empty, EEPROMSize lies outside 9 to 65536, an item count exceeds its bound,
 * or every slot is taken. Reloading replaces a type's data in its own slot only when the new file
 * loads.
 */
#include "editor/definitions/DefinitionStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DefinitionStoreTest : public ::testing::Test {
protected:
    // The folder path gets a trailing slash, and LoadDeviceIni("Relay") then reads Relay.ini from
    // that folder.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        store.setDevicesDir(dir.path() + QLatin1Char('/'));
    }
    // The QFile closes when it leaves scope, so the text is on disk before the next load.
    void write(const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir dir;
    DefinitionStore store;
};

const QByteArray Relay = "[General]\nEEPROMSize=64\nPartID=R8\n[Events]\nCount=3\n";

TEST_F(DefinitionStoreTest, LoadsAndReadsCaseInsensitiveTypeNames) {
    write("Relay.ini", Relay);
    ASSERT_TRUE(store.LoadDeviceIni("Relay"));
    // A second load under another case finds the loaded type and takes no new slot.
    EXPECT_TRUE(store.LoadDeviceIni("RELAY")); // already there: no second slot
    EXPECT_EQ(store.slotsUsed(), 1);
    EXPECT_EQ(store.ReadDeviceIniString("relay", "General", "PartID", "x"), "R8");
    EXPECT_EQ(store.ReadDeviceIniInteger("Relay", "General", "EEPROMSize", 0), 64);
    EXPECT_EQ(store.itemCount("Relay", "Events"), 3);
}

TEST_F(DefinitionStoreTest, MissingFileStoresNothing) {
    EXPECT_FALSE(store.LoadDeviceIni("Nothing"));
    EXPECT_EQ(store.slotsUsed(), 0);
    EXPECT_EQ(store.ReadDeviceIniString("Nothing", "General", "PartID", "def"), "def");
}

TEST_F(DefinitionStoreTest, UnloadBlanksTheSlotAndReloadTakesANewOne) {
    write("Relay.ini", Relay);
    ASSERT_TRUE(store.LoadDeviceIni("Relay"));
    store.UnloadDeviceIni("Relay");
    EXPECT_EQ(store.ReadDeviceIniInteger("Relay", "General", "EEPROMSize", -1), -1);
    // The blank slot is never matched, not even by an empty name.
    EXPECT_EQ(store.slotOf(QString()), -1);
    EXPECT_EQ(store.ReadDeviceIniString("", "General", "PartID", "def"), "def");
    ASSERT_TRUE(store.LoadDeviceIni("Relay"));
    // Slot 0 stays blank after the unload, so the reload takes slot 1.
    EXPECT_EQ(store.slotOf("Relay"), 1);
    store.UnloadAllDeviceInis();
    ASSERT_TRUE(store.LoadDeviceIni("Relay"));
    EXPECT_EQ(store.slotOf("Relay"), 0);
}

TEST_F(DefinitionStoreTest, StoreIsIndependentOfTheFileAfterLoading) {
    write("Relay.ini", Relay);
    ASSERT_TRUE(store.LoadDeviceIni("Relay"));
    // The load copied the file's data, so rewriting the file leaves 64 in place.
    write("Relay.ini", "[General]\nEEPROMSize=99\n");
    EXPECT_EQ(store.eepromSize("Relay"), 64);
}

TEST_F(DefinitionStoreTest, RefusesNamesThatAreNotLettersDigitsUnderscore) {
    // A file that such a name would reach must never be read.
    QDir(dir.path()).mkpath("sub");
    write("sub/Evil.ini", Relay);
    write("a b.ini", Relay);
    // Each of these names is refused even where a file exists that a path built from the name
    // would reach.
    for (const char* name : {"sub/Evil", "../sub/Evil", "a b", "", "Relay.ini"})
        EXPECT_FALSE(store.LoadDeviceIni(QString::fromUtf8(name))) << name;
    EXPECT_EQ(store.slotsUsed(), 0);
}

TEST_F(DefinitionStoreTest, RejectsImageSizesOutOfRange) {
    struct Case {
        const char* size;
        bool loads;
    };
    // Sizes from 9 to 65536 load. "0x100" loads too, so a hex prefix is read as a number, while an
    // empty value is refused.
    for (const Case c : {Case{"8", false}, Case{"9", true}, Case{"65536", true}, Case{"65537", false},
                         Case{"-1", false}, Case{"", false}, Case{"0x100", true}}) {
        DefinitionStore s;
        EXPECT_EQ(s.LoadDeviceIniFromBytes("T", QByteArray("[General]\nEEPROMSize=") + c.size), c.loads)
            << c.size;
    }
}

// What the link asks of a definition: the protocols it names and whether its
// command list has a given value; nothing for a type that is not loaded.
TEST_F(DefinitionStoreTest, TellsProtocolsAndCommands) {
    DefinitionStore s;
    // Count=2 limits the lookup to Cmd0 and Cmd1, and "0x01" is read as 1. The 7 in Cmd2Valu is
    // therefore not found.
    ASSERT_TRUE(s.LoadDeviceIniFromBytes("Lamp",
                                         "[General]\nEEPROMSize=12\nProtocols=tvnw1,tvnt1\n"
                                         "[Commands]\nCount=2\nCmd0Valu=5\nCmd1Valu=0x01\nCmd2Valu=7\n"));
    EXPECT_EQ(s.protocols("Lamp"), "tvnw1,tvnt1");
    EXPECT_TRUE(s.hasCommand("Lamp", 1));
    EXPECT_TRUE(s.hasCommand("Lamp", 5));
    EXPECT_FALSE(s.hasCommand("Lamp", 2));
    EXPECT_FALSE(s.hasCommand("Lamp", 7)); // beyond Count
    EXPECT_EQ(s.protocols("Missing"), "");
    EXPECT_FALSE(s.hasCommand("Missing", 0));
}

// Events and public variables are named by one byte; the other sections
// take far more items than 256. A count beyond its bound refuses the whole
// definition with the reason, never cuts its items.
TEST_F(DefinitionStoreTest, RefusesItemCountsBeyondTheirBound) {
    struct Case {
        const char* section;
        const char* count;
        int read; // -1: refused
    };
    // Events and PublicVars take up to 256 items, Properties and PushButtons up to 4096, and
    // Watches at least 300. A negative count and one with a trailing blank both load, but read as
    // 0 items.
    const Case cases[] = {
        {"Events", "256", 256},    {"Events", "257", -1},        {"PublicVars", "256", 256},
        {"PublicVars", "257", -1}, {"Properties", "4096", 4096}, {"Properties", "4097", -1},
        {"Watches", "300", 300},   {"PushButtons", "4097", -1},  {"Commands", "2000000000", -1},
        {"Broadcast", "-5", 0},    {"Commands", "12 ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "=" + c.count);
        DefinitionStore s;
        const bool loaded = s.LoadDeviceIniFromBytes("T", QByteArray("[General]\nEEPROMSize=9\n[") +
                                                              c.section + "]\nCount=" + c.count + "\n");
        EXPECT_EQ(loaded, c.read >= 0);
        if (loaded) {
            EXPECT_EQ(s.itemCount("T", c.section), c.read);
            EXPECT_TRUE(s.lastLoadError().isEmpty());
        } else {
            // A refused load keeps no slot, and its error names both the section and the count.
            EXPECT_EQ(s.slotsUsed(), 0);
            EXPECT_TRUE(s.lastLoadError().contains(QLatin1String(c.section)));
            EXPECT_TRUE(s.lastLoadError().contains(QLatin1String(c.count)));
        }
    }
}

TEST_F(DefinitionStoreTest, RefusesTheLoadBeyondTheLastSlot) {
    for (int i = 0; i < DefinitionStore::MaxSlots; ++i)
        ASSERT_TRUE(store.LoadDeviceIniFromBytes(QStringLiteral("T%1").arg(i), "[General]\nEEPROMSize=9\n"));
    EXPECT_FALSE(store.LoadDeviceIniFromBytes("One_more", "[General]\nEEPROMSize=9\n"));
    EXPECT_EQ(store.slotsUsed(), DefinitionStore::MaxSlots);
    // T99 being loaded means MaxSlots is at least 100.
    EXPECT_EQ(store.eepromSize("T99"), 9);
}

} // namespace

// ReloadDeviceIni finds the type without regard to case and refills its slot 1 in place, keeping
// the slot count at 2.
TEST_F(DefinitionStoreTest, ReloadReadsAReplacedFileIntoItsSlot) {
    write("Pump.ini", "[General]\nEEPROMSize=32\n");
    write("Relay.ini", Relay);
    ASSERT_TRUE(store.LoadDeviceIni("Pump"));
    ASSERT_TRUE(store.LoadDeviceIni("Relay"));
    write("Relay.ini", "[General]\nEEPROMSize=96\nPartID=R8 v2\n");
    EXPECT_TRUE(store.ReloadDeviceIni("relay"));
    EXPECT_EQ(store.slotOf("Relay"), 1);
    EXPECT_EQ(store.slotsUsed(), 2);
    EXPECT_EQ(store.ReadDeviceIniString("Relay", "General", "PartID", "x"), "R8 v2");
    EXPECT_EQ(store.eepromSize("Relay"), 96);

    // A replacement that would not load keeps what was loaded.
    for (const QByteArray& broken : {QByteArray("[General]\nEEPROMSize=0\n"), QByteArray()}) {
        // A null array deletes the file instead of writing it. The other case writes EEPROMSize=0,
        // below 9.
        if (broken.isNull())
            QFile::remove(dir.filePath("Relay.ini"));
        else
            write("Relay.ini", broken);
        EXPECT_FALSE(store.ReloadDeviceIni("Relay"));
        EXPECT_EQ(store.ReadDeviceIniString("Relay", "General", "PartID", "x"), "R8 v2");
    }
    // ReloadDeviceIni refuses a type that was never loaded.
    EXPECT_FALSE(store.ReloadDeviceIni("Valve")); // not loaded: nothing to renew
    EXPECT_FALSE(store.isLoaded("Valve"));
}
