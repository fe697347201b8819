#include "editor/project/Project.h"
#include "panelui/export/UidExport.h"
#include "panelui/script/RawScript.h"
#include "support/FolderEntries.h"
#include "support/SystemWords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

// As the export button writes it, the file goes to the disk as it is made:
// the same bytes, for a script long enough to go out in many parts, with the
// macros left for the warning; a file that cannot be written gives the
// message and leaves nothing behind.
TEST(ProjectScriptExport, WritesTheSameBytesToTheFileAsItMakesThem) {
    QString text = "About\r\nLgt\r\nLights\r\n";
    for (int i = 0; i < 4000; ++i)
        text += QString("61,A%1,,G,,,,,M1;M2:T \u00e9|AABBCC01-PAGE|X-RULE a|<V>-SHSV %1\r\n").arg(i);
    text += "61,B,,,,,,,:@{missing}\r\nEndLights\r\n";
    Project project;
    project.setRawUiScript(text);
    QTemporaryDir dir;
    const QString file = dir.filePath("home.uid");
    for (const UidFormat format : {UidFormat::Raw, UidFormat::Lumeno44, UidFormat::VelmoraFirstRemote}) {
        const UidExportOptions options{format, true, 0x3FF};
        const UidExport made = exportUid(project, options);
        ASSERT_GT(made.bytes.size(), 128 * 1024); // a few blocks
        const UidFileExport written = exportUidToFile(project, options, file);
        ASSERT_EQ(written.error, QString());
        QFile back(file);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), made.bytes) << int(format);
        EXPECT_EQ(written.macros.warning(), made.macros.warning()) << int(format);
    }

    const QString missing = dir.filePath("missing/home.uid");
    const UidFileExport failed = exportUidToFile(project, {UidFormat::Lumeno44, true, 0x3FF}, missing);
    EXPECT_EQ(failed.error, "Cannot write file \"" + missing + "\". " + systemWords(ENOENT));
    EXPECT_FALSE(QFile::exists(missing));
    // A file where a folder should be, a folder where the file should be.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.uid"));
    const std::pair<QString, int> blocked[] = {{file + "/home.uid", ENOTDIR},
                                               {dir.filePath("folder.uid"), EISDIR}};
    for (const auto& [path, error] : blocked) {
        EXPECT_EQ(exportUidToFile(project, {UidFormat::Raw, false, 0}, path).error,
                  "Cannot write file \"" + path + "\". " + systemWords(error));
    }
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{"folder.uid", "home.uid"}));
}
