/*
 * Loads every .ini in the samples' devices folder through DefinitionStore. One test checks that
 * each file loads and has a PNG icon of the same base name. The other checks that the set together
 * uses each listed section, an EEPROM size above 256, a protocol starting with "file(" and a tvnt1
 * device that can set its address.
 */
#include "editor/definitions/DefinitionStore.h"

#include <QDir>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString SamplesDir = QStringLiteral(OVIRA_SAMPLES "/devices/");

TEST(Samples, EveryDefinitionLoadsAndHasAnIcon) {
    DefinitionStore store;
    store.setDevicesDir(SamplesDir);
    const QStringList files = QDir(SamplesDir).entryList({"*.ini"}, QDir::Files);
    // A floor of seven files keeps the loop from passing on an empty or wrong folder.
    ASSERT_GE(files.size(), 7);
    for (const QString& file : files) {
        const QString type = file.chopped(4);
        EXPECT_TRUE(store.LoadDeviceIni(type)) << type.toStdString();
        EXPECT_FALSE(QImage(SamplesDir + type + ".png").isNull()) << type.toStdString();
    }
}

TEST(Samples, TogetherTheyUseEverySection) {
    DefinitionStore store;
    store.setDevicesDir(SamplesDir);
    const QStringList files = QDir(SamplesDir).entryList({"*.ini"}, QDir::Files);
    QSet<QString> used;
    bool bigImage = false, fileProtocol = false, programmer = false;
    for (const QString& file : files) {
        const QString type = file.chopped(4);
        ASSERT_TRUE(store.LoadDeviceIni(type));
        for (const char* section :
             {"Properties", "Events", "Watches", "PublicVars", "PushButtons", "Commands", "Broadcast"}) {
            if (store.itemCount(type, section) > 0)
                used.insert(section);
        }
        // FCUI is counted by its SubItems entry rather than by itemCount, making it the eighth
        // section expected below.
        if (!store.ReadDeviceIniString(type, "FCUI", "SubItems", "").isEmpty())
            used.insert("FCUI");
        bigImage |= store.eepromSize(type) > 256;
        const QString protocols = store.ReadDeviceIniString(type, "General", "Protocols", "");
        fileProtocol |= protocols.startsWith("file(");
        programmer |= protocols.contains("tvnt1") &&
                      store.ReadDeviceIniString(type, "General", "CanSetAddress", "") == "yes";
    }
    // Seven itemCount sections plus FCUI.
    EXPECT_EQ(used.size(), 8);
    EXPECT_TRUE(bigImage);
    EXPECT_TRUE(fileProtocol);
    EXPECT_TRUE(programmer);
}

} // namespace
