#include "editor/project/Project.h"
#include "panelui/export/UidExport.h"
#include "panelui/script/RawScript.h"

#include <gtest/gtest.h>

// The export button reads the project's script in place, without its lines
// as strings of their own: the file is the one those lines give, whatever
// breaks the text has, in every format.
TEST(ProjectScriptExport, WritesTheFileTheScriptsLinesGive) {
    const QString button = "61,A,,G,,,,,M1;M2:T|AABBCC01-PAGE|X-RULE a|<V>-SHSV 1";
    const QString texts[] = {
        QString(),
        "\r\n\r\n",
        "About\r\nLgt\r\nLights\r\n" + button + "\r\nEndLights\r\n",
        "About\nLgt\rLights\r\n" + button + "\nEndLights",
        // Halves of UTF-16 pairs: one alone in a title, one pair cut by a
        // listen rule's place.
        QString::fromUtf16(u"About\r\nLgt\r\nLights\r\n61,A,,,,,,,:T\xD83D|X-RULE\xD83D\xDE00z\r\nEndLights"),
    };
    Project project;
    for (const QString& text : texts) {
        project.setRawUiScript(text);
        for (const UidFormat format : {UidFormat::Raw, UidFormat::Lumeno44, UidFormat::VelmoraFirstRemote,
                                       UidFormat::VelmoraSecondRemote}) {
            const UidExportOptions options{format, true, 0x3FF};
            EXPECT_EQ(exportUid(project, options).bytes,
                      exportUid(RawScript::fromText(text), project, options).bytes)
                << qPrintable(text) << " format " << int(format);
        }
    }
}

// The pieces a line is made of are encoded as one text: a pair cut by the
// place put into a listen rule leaves two halves, each written as U+FFFD.
TEST(ProjectScriptExport, HalvesOfACutPairAreReplaced) {
    Project project;
    project.setRawUiScript(
        QString::fromUtf16(u"About\r\nLgt\r\nLights\r\n61,A,,,,,,,:T|X-RULE\xD83D\xDE00z"));
    EXPECT_TRUE(exportUid(project, {UidFormat::VelmoraFirstRemote, false, 0})
                    .bytes.contains("\r\n??????X-RULE\xEF\xBF\xBD"
                                    "0,lightsBtn0,\xEF\xBF\xBDz\r\n"));
}
