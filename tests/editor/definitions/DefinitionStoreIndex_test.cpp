/*
 * Checks that DefinitionStore's indexed reads give the same answer as scanDefinitionText, a scan
 * over the same lines, for each pairing of the listed sections and keys. The text packs edge
 * cases: a value before any header, repeated keys and sections, keys holding "=" or blanks, and a
 * line with no "=". It also has headers that are unclosed, empty or only a bracket. A second test
 * checks that a read string and a copied store keep answering after the original unloads its type
 * and is destroyed.
 */
#include "editor/TreeTestSupport.h"

#include "editor/definitions/DefinitionStore.h"
#include "editor/definitions/DefinitionText.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The store answers from an index; every answer must be the line scan's.
TEST(DefinitionStoreIndex, AnswersExactlyAsTheLineScan) {
    const QStringList lines = {
        "Loose=before any header",
        "[General]",
        "EEPROMSize=16",
        "Name=first",
        "Name=second",
        "A=B=C",
        "A=B=D",
        "Blank =no",
        " Lead=no",
        "Trail=x ",
        "NoValue",
        "=empty key",
        "",
        "[General]",
        "Late=ignored",
        "[Events] ",
        "Count=1",
        "[Event",
        "Count=2",
        "[",
        "Stray=after a bare bracket",
        "[]",
        "Odd=in the nameless section",
    };
    DefinitionStore store;
    const QString text = lines.join("\r\n");
    ASSERT_TRUE(store.LoadDeviceIniFromBytes("T", text.toUtf8()));
    // The scan's result, or "<def>" when it finds nothing, is the expected value. Near-miss names
    // such as "Events]", "Even" and lowercase "general" therefore follow whatever the scan
    // decides.
    const QStringList sections = {"General", "Events", "Events]", "Even", "Event", "", "general"};
    const QStringList keys = {"Loose",  "EEPROMSize", "Name",  "A",     "A=B",     "Blank",
                              "Blank ", " Lead",      "Lead",  "Trail", "NoValue", "",
                              "Late",   "Count",      "Stray", "Odd",   "Missing"};
    for (const QString& section : sections) {
        for (const QString& key : keys) {
            EXPECT_EQ(store.ReadDeviceIniString("T", section, key, "<def>"),
                      scanDefinitionText(text, section, key).value_or(u"<def>").toString())
                << section.toStdString() << " / " << key.toStdString();
        }
    }
    EXPECT_EQ(store.ReadDeviceIniString("T", "General", "A=B", ""), "C");
    // The unclosed "[Event" header is read as section "Even", whose Count is 2.
    EXPECT_EQ(store.ReadDeviceIniInteger("T", "Even", "Count", -1), 2);
}

} // namespace

namespace {

// What a read gives is the caller's own: it outlives an unload of the type,
// and a copy of the store answers on after the original let go.
TEST(DefinitionStoreIndex, ReadsOutliveTheDefinition) {
    auto store = std::make_unique<DefinitionStore>();
    ASSERT_TRUE(store->LoadDeviceIniFromBytes("T", "[General]\r\nEEPROMSize=9\r\nName=Relay\r\n"));
    // The copy is taken while "T" is loaded, and it must answer on its own once the original is
    // gone.
    const DefinitionStore copy = *store;
    const QString name = store->ReadDeviceIniString("T", "General", "Name", {});
    store->UnloadDeviceIni("T");
    store.reset();
    EXPECT_EQ(name, "Relay");
    EXPECT_EQ(copy.ReadDeviceIniString("T", "General", "Name", {}), "Relay");
    EXPECT_EQ(copy.eepromSize("T"), 9);
}

} // namespace
