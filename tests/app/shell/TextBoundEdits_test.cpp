/*
 * Checks that each editor of a bounded text (a group name, a sub-item name with its tag, a copy
 * name and the project memo) takes text up to its bound and no further. Each case puts the text
 * one short of the bound and returns the edit widget with a reader of the length the project
 * keeps. One loop then types two characters and pastes two more into each editor. It expects the
 * stored length to equal the bound, and counts the refusal messages said.
 */
#include "app/shell/MainFrm.h"
#include "app/shell/OptionsFrm.h"
#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"
#include "editor/project/ui/CloneFrm.h"
#include "editor/tree/ObjectCommands.h"
#include "editor/tree/ui/ObjectTreePanel.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Lines of a hundred characters joined by CR LF, `length` code units in all.
QString boundedMemoOf(qsizetype length) {
    // Each line is 102 code units. For a length of 250: 250 / 102 gives 2 lines (204 units), then
    // 46 'e'. Below 102 there are no lines, only 'e'.
    const QString line = QString(100, 'm') + "\r\n";
    const QString lines = line.repeated(length / line.size());
    return lines + QString(length - lines.size(), 'e');
}

struct BoundedEditor {
    QWidget* edit = nullptr;
    std::function<qsizetype()> stored; // the length of the text in the project
};

// Each editor of a bounded text, opened on its text one short of the bound:
// typing takes one character and no more, and a paste at the bound is
// refused; what the project keeps is the text at its bound.
TEST(TextBoundEdits, EachEditorStopsAtItsBound) {
    Workspace workspace;
    Project& project = workspace.project();
    project.store().setDevicesDir(QStringLiteral(OVIRA_SAMPLES "/devices"));
    TMainFrm main(workspace);
    main.show();
    ObjectCommands& commands = main.objectCommands();
    ObjectTree& tree = project.tree();
    const auto child = [&main](const char* name) {
        return main.findChild<QWidget*>(QString::fromLatin1(name));
    };
    // The tree panel selection fills the name edit with the node's text; stored reads the tree,
    // not the edit.
    const auto selected = [&](NodeId node, const QString& text) {
        tree.setText(node, text);
        EXPECT_TRUE(main.objectTreePanel()->selectNode(node));
        return BoundedEditor{child("PropNameEdt"), [&tree, node] {
                                 return tree.text(node).size();
                             }};
    };
    QStringList said;

    const struct {
        const char* what;
        qsizetype bound;
        std::function<BoundedEditor()> open;
        int refusals; // messages said
    } cases[] = {
        {"a group's name", NodeTextBound,
         [&] { return selected(commands.newGroup(), QString(NodeTextBound - 1, 'g')); }, 0},
        {"a sub-item's name beside its tag", NodeTextBound,
         [&] {
             // A Relay4 put in a subgroup gets its relays as children; child 1 carries the tag
             // "<Relay 1>".
             const NodeId subgroup = commands.newSubgroup(commands.newGroup());
             EXPECT_TRUE(commands.addToLibrary("Relay4"));
             const int device = commands.use(project.library().indexOf("Relay4"), subgroup);
             const NodeId relay1 = tree.child(project.device(device).TreeNode, 1);
             EXPECT_EQ(tree.text(relay1), "<Relay 1>");
             // " <Relay 1>" is 10 characters, so with NodeTextBound - 11 'k' the whole name is one
             // short of the bound.
             return selected(relay1, QString(NodeTextBound - 11, 'k') + " <Relay 1>");
         },
         0},
        {"a copy's name", CopyNameBound,
         [&] {
             project.renameCopy(0, QString(CopyNameBound - 1, 'c'));
             auto* copies = main.window(&WindowTable::clone);
             copies->show();
             // Copy 0's name is read from the project, so only a name the clone window passed on
             // counts.
             return BoundedEditor{copies->findChild<QLineEdit*>("CopyNameEdt"), [&project] {
                                      return project.copies().copies()[0].Name.size();
                                  }};
         },
         0},
        {"the memo", ProjectMemoBound.Length,
         [&] {
             auto* options = main.window(&WindowTable::options);
             // Refusals in the memo are said through this presenter, so the test can count them.
             options->setErrorPresenter([&said](const QString& message) { said << message; });
             options->ProjMem = boundedMemoOf(ProjectMemoBound.Length - 1);
             options->show();
             // The memo reaches ProjMem only on OK, so the reader clicks OK before measuring.
             return BoundedEditor{options->findChild<QPlainTextEdit*>("MemoMem"), [options] {
                                      options->findChild<QPushButton*>("OkBtn")->click();
                                      return options->ProjMem.size();
                                  }};
         },
         2},
    };
    for (const auto& c : cases) {
        said.clear();
        const BoundedEditor editor = c.open();
        ASSERT_NE(editor.edit, nullptr) << c.what;
        QApplication::setActiveWindow(editor.edit->window());
        editor.edit->setFocus();
        // Ctrl+End reaches the end of a multi-line memo and End that of a line edit, so both keys
        // put the caret last in either kind.
        QTest::keyClick(editor.edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(editor.edit, Qt::Key_End);
        // "x" takes the one free place; "y" and the pasted "zz" must then be refused.
        QTest::keyClicks(editor.edit, "xy");
        QApplication::clipboard()->setText("zz");
        QTest::keyClick(editor.edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor.stored(), c.bound) << c.what;
        EXPECT_EQ(said.size(), c.refusals) << c.what;
        if (!said.isEmpty()) {
            EXPECT_EQ(said.front(), tooLongMessage("The memo", ProjectMemoBound));
        }
    }
}

} // namespace
