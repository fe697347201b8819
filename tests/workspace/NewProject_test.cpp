/*
 * Tests that a new project, once saved, writes exact file bytes, and that opening that file gives
 * back the raw UI script. The fixture's `Workspace` owns a fake settings store; a raw pointer to
 * it stays in the fixture so tests can seed remembered values. `commands` acts on the workspace's
 * project and settings and asks for files through `FakeFilePrompts`. Members are built in
 * declaration order, so the store exists before the workspace and the workspace before the
 * commands.
 */
#include "editor/FakeSettingsStore.h"
#include "editor/projectfile/ProjectFileCommands.h"
#include "panelui/script/ScriptLayout.h"
#include "support/FakeFilePrompts.h"
#include "support/FileBytes.h"
#include "workspace/Workspace.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes each UTF-16 code unit as its low byte and then its high byte, with no byte-order mark and
// no terminator. Callers append the two zero bytes themselves.
QByteArray utf16(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text)
        bytes += QByteArray(1, char(c.unicode() & 0xFF)) + QByteArray(1, char(c.unicode() >> 8));
    return bytes;
}

struct NewProjectTest : ::testing::Test {
    QTemporaryDir dir;
    FakeSettingsStore* store = new FakeSettingsStore;
    Workspace workspace{std::unique_ptr<SettingsStore>(store)};
    FakeFilePrompts prompts;
    ProjectFileCommands commands{workspace.project(), workspace.settings(), prompts};
};

} // namespace

// The program's new project, the user-interface maker's reset included.
TEST_F(NewProjectTest, SavedAtOnceItHoldsTheRawScriptsDefaultLines) {
    ASSERT_TRUE(commands.NewProject(false));
    const Project& project = workspace.project();
    EXPECT_EQ(project.copies().count(), 1);
    EXPECT_TRUE(project.memo().startsWith("Created on "));
    EXPECT_FALSE(project.isModified());

    // The fake prompts answer the save dialog with this path.
    prompts.saveFile = dir.filePath("Empty.ovp");
    ASSERT_TRUE(commands.SaveProject(false));
    // Each text in the file is UTF-16 followed by two zero bytes. The bytes are compared as hex so
    // that a mismatch shows up readably.
    QByteArray expected = QByteArray("Ovira\x01\x01", 7) + QByteArray(4, 0) + QByteArray("\x01\x00", 2);
    expected += utf16(project.memo()) + QByteArray(2, 0);
    // The new project's script is the default About and Groups lines, each ended by CR LF.
    expected +=
        utf16(ScriptLayout::DefaultAbout + "\r\n" + ScriptLayout::DefaultGroups + "\r\n") + QByteArray(2, 0);
    expected += QByteArray("\x01\x00\x00\x00", 4) + utf16("Original") + QByteArray(2, 0) + QByteArray(4, 0);
    EXPECT_EQ(fileBytes(prompts.saveFile).toHex(), expected.toHex());

    // Opening resets the maker first, then takes the file's script.
    workspace.project().setRawUiScript("changed");
    // The script was changed just before, so this check shows that opening takes the script from
    // the file.
    ASSERT_TRUE(commands.openFile(prompts.saveFile));
    EXPECT_EQ(project.rawUiScript(),
              ScriptLayout::DefaultAbout + "\r\n" + ScriptLayout::DefaultGroups + "\r\n");
    EXPECT_FALSE(project.isModified());
}

// Remembered About and Groups values take the place of the defaults, each still ended by CR LF.
// The project counts as unmodified all the same.
TEST_F(NewProjectTest, RememberedLinesStartEveryNewProject) {
    store->values.insert("FCUI/About", QString("Call 555#Acme"));
    store->values.insert("FCUI/Groups", QString("RmsLgt"));
    ASSERT_TRUE(commands.NewProject(false));
    EXPECT_EQ(workspace.project().rawUiScript(), "Call 555#Acme\r\nRmsLgt\r\n");
    EXPECT_FALSE(workspace.project().isModified());
}
