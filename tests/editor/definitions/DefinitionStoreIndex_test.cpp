#include "editor/TreeTestSupport.h"

#include "editor/definitions/DefinitionStore.h"
#include "editor/definitions/DefinitionText.h"

#include <gtest/gtest.h>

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
    ASSERT_TRUE(store.LoadDeviceIniFromBytes("T", lines.join("\r\n").toUtf8()));
    const QStringList sections = {"General", "Events", "Events]", "Even", "Event", "", "general"};
    const QStringList keys = {"Loose",  "EEPROMSize", "Name",  "A",     "A=B",     "Blank",
                              "Blank ", " Lead",      "Lead",  "Trail", "NoValue", "",
                              "Late",   "Count",      "Stray", "Odd",   "Missing"};
    for (const QString& section : sections) {
        for (const QString& key : keys) {
            EXPECT_EQ(store.ReadDeviceIniString("T", section, key, "<def>"),
                      scanDefinitionValue(lines, section, key, "<def>"))
                << section.toStdString() << " / " << key.toStdString();
        }
    }
    EXPECT_EQ(store.ReadDeviceIniString("T", "General", "A=B", ""), "C");
    EXPECT_EQ(store.ReadDeviceIniInteger("T", "Even", "Count", -1), 2);
}

} // namespace
