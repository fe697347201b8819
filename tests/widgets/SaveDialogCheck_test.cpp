/*
 * Tests for the save-dialog helpers. `withDefaultExtension` swaps whatever extension a path has
 * for the dialog's own, in lower case. The two message builders give fixed texts around a quoted
 * path. `SaveDlgCanClose` takes the typed path, the extension and a `ScriptedPrompts`, and returns
 * the path to close with, or an empty string to keep the dialog open. The prompts record each
 * question in `asked` and each error in `errors`, and answer questions with the scripted `answer`.
 */
#include "editor/TreeTestSupport.h"
#include "widgets/SaveDialogCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Only a dot in the file name counts: "/p.d/House" gets the extension appended, and "a.b.old"
// loses only its last part.
TEST(SaveDialogCheck, DefaultExtensionReplacesAnyOther) {
    const char* const cases[][2] = {
        {"/p/House.ovp", "/p/House.ovp"}, {"/p/House.OVP", "/p/House.ovp"}, {"/p/House.old", "/p/House.ovp"},
        {"/p/House", "/p/House.ovp"},     {"/p.d/House", "/p.d/House.ovp"}, {"/p/a.b.old", "/p/a.b.ovp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withDefaultExtension(QLatin1String(c[0]), QStringLiteral("ovp")), QLatin1String(c[1]))
            << c[0];
}

// The exact wording matters because the later tests build the same strings to compare what the
// prompts recorded.
TEST(SaveDialogCheck, Texts) {
    EXPECT_EQ(replaceFileQuestion(QStringLiteral("/p/H.ovp")),
              QStringLiteral("\"/p/H.ovp\" already exists.\nDo you want to replace it?"));
    EXPECT_EQ(missingFolderMessage(QStringLiteral("/p/new")),
              QStringLiteral("\"/p/new\" does not exist.\nCheck the folder and try again."));
}

// Each path is new in a fresh temporary folder, so every case closes at once with neither a
// question nor an error.
TEST(SaveDialogCheck, TheExtensionIsMadeTheDialogsOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* typed;
        const char* ext;
        const char* closesWith;
    } cases[] = {
        {"Types", "txt", "Types.txt"},     {"Types.TXT", "txt", "Types.txt"},
        {"Types.Txt", "txt", "Types.txt"}, {"Types.txt", "txt", "Types.txt"},
        {"Types.v2", "txt", "Types.txt"},  {"Panel", "uid", "Panel.uid"},
        {"Panel.UID", "uid", "Panel.uid"}, {"my.panel.txt", "uid", "my.panel.uid"},
    };
    for (const auto& c : cases) {
        ScriptedPrompts prompts;
        // The result is the full mended path, not just the file name.
        EXPECT_EQ(SaveDlgCanClose(dir.filePath(c.typed), c.ext, prompts), dir.filePath(c.closesWith))
            << c.typed;
        EXPECT_TRUE(prompts.asked.isEmpty()) << c.typed;
        EXPECT_TRUE(prompts.errors.isEmpty()) << c.typed;
    }
}

// An existing file brings a question, and the scripted answer decides it: no keeps the dialog open
// (empty result), yes closes with the mended path.
TEST(SaveDialogCheck, AnExistingFileIsReplacedOnlyAfterAYes) {
    QTemporaryDir dir;
    QFile old(dir.filePath("Types.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    ScriptedPrompts prompts;
    prompts.answer = false;
    // Typed in upper case, it is the same file once the extension is mended.
    EXPECT_EQ(SaveDlgCanClose(dir.filePath("Types.TXT"), "txt", prompts), QString());
    prompts.answer = true;
    // "Types" with no extension is mended to the same existing file, so the question comes again.
    EXPECT_EQ(SaveDlgCanClose(dir.filePath("Types"), "txt", prompts), dir.filePath("Types.txt"));
    const QString question =
        "\"" + dir.filePath("Types.txt") + "\" already exists.\nDo you want to replace it?";
    // Both calls asked about the identical mended path, so the two recorded questions are equal.
    EXPECT_EQ(prompts.asked, QStringList({question, question}));
}

// A folder that does not exist is reported as an error, not asked about, and is not created.
TEST(SaveDialogCheck, AMissingFolderKeepsTheDialogOpen) {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    EXPECT_EQ(SaveDlgCanClose(dir.filePath("gone/Types"), "txt", prompts), QString());
    EXPECT_EQ(prompts.errors, QStringList({"\"" + dir.filePath("gone") +
                                           "\" does not exist.\nCheck the folder and try again."}));
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_FALSE(QDir(dir.filePath("gone")).exists());
}
