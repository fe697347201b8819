/*
 * Checks that node names, copy names and the project memo past their editors' bounds open whole.
 * They must show cut and read-only, with a status note, and save back byte for byte. Texts within
 * their bounds must stay editable. A third test checks that the Quorsel code is refused for a memo
 * past its bound. Each test drives a shown main window over a fresh workspace, with marked project
 * files and fake file prompts.
 */
#include "app/shell/MainFrm.h"
#include "app/shell/OptionsFrm.h"
#include "common/ShownText.h"
#include "editor/project/Project.h"
#include "editor/project/ProjectTextBounds.h"
#include "editor/project/ui/CloneFrm.h"
#include "editor/tree/ObjectCommands.h"
#include "editor/tree/ObjectTreeModel.h"
#include "editor/tree/ui/ObjectTreePanel.h"
#include "support/FakeFilePrompts.h"
#include "support/FileBytes.h"
#include "support/MarkedProject.h"
#include "support/ModalAnswer.h"
#include "workspace/Workspace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A name of `length` characters, as words.
QString nameOf(qsizetype length) {
    // The 8-character word is repeated once more than needed, then trimmed: nameOf(10) repeats it
    // twice (16 characters) and keeps "Kitchen Ki".
    return QStringLiteral("Kitchen ").repeated(length / 8 + 1).left(length);
}

// Lines of `lineLength` characters joined by CR LF, `length` code units in
// all: the last line holds what is left.
QString linesOf(qsizetype length, qsizetype lineLength) {
    // Each full line counts its CR LF: linesOf(250, 100) gives two 102-unit lines (204) and 46
    // x's; a length below one line gives only x's.
    const QString line = QString(lineLength, 'w') + "\r\n";
    const QString lines = line.repeated(length / line.size());
    return lines + QString(length - lines.size(), 'x');
}

QString lineOf(qsizetype length) {
    // One long line between two one-letter lines, so only the middle line tests the line bound;
    // lineOf(n) is n + 6 units.
    return "a\r\n" + QString(length, 'l') + "\r\nb";
}

QString linesCounted(qsizetype lines) {
    // `lines` one-letter lines, each ending in CR LF: 3 × lines units.
    return QString("m\r\n").repeated(lines);
}

struct LongTextsTest : ::testing::Test {
    // Devices come from the marked project's folder and file dialogs answer through the fake
    // prompts. The window then starts with only a program name as argument and is shown.
    LongTextsTest() {
        project.store().setDevicesDir(marked.devicesDir());
        frm.projectFile().setPrompts(prompts);
        frm.BeforeAppRun({QStringLiteral("ovira")});
        frm.show();
    }

    // Finds a child by object name; the result is null when there is none, and the tests use it
    // without checking.
    template <typename T> T* child(QWidget* in, const char* name) {
        return in->findChild<T*>(QString::fromLatin1(name));
    }

    // Built in order: the workspace before the window that takes it, and `project` refers into the
    // workspace.
    MarkedProject marked;
    QTemporaryDir dir;
    Workspace workspace;
    Project& project = workspace.project();
    TMainFrm frm{workspace};
    FakeFilePrompts prompts;
};

} // namespace

// No text's length shuts a project out. A file whose node name, copy name or
// memo stands at, one past or far past the bound of its editor opens with
// the text whole; the window shows the text, cut when it is long, in a
// read-only editor past the bound; and saving gives the file's bytes back.
TEST_F(LongTextsTest, EveryTextOpensShowsAndSavesBackWhole) {
    ASSERT_TRUE(marked.ok);
    ObjectTree& tree = project.tree();
    // The text the tree's model gives for a node's row.
    const auto treeRow = [&](NodeId node) {
        auto* view = child<QTreeView>(&frm, "ObjectsTre");
        auto* model = qobject_cast<ObjectTreeModel*>(view->model());
        return model->data(model->indexOf(node)).toString();
    };
    // Selects the node, then checks the name edit: cut and read-only past the bound, whole and
    // editable otherwise. The too-long note must be on the status line exactly when the name is
    // past the bound.
    const auto showsNode = [&](NodeId node, const QString& text, bool past) {
        EXPECT_EQ(treeRow(node), shownText(text));
        EXPECT_TRUE(frm.objectTreePanel()->selectNode(node));
        auto* name = child<QLineEdit>(&frm, "PropNameEdt");
        EXPECT_EQ(name->isReadOnly(), past);
        EXPECT_EQ(name->text(), past ? shownText(text) : text);
        EXPECT_EQ(frm.statusBar()->currentMessage() == tooLongToEditNote("The name", text.size()), past);
    };
    // The first top-level node of the tree.
    const auto group = [&] {
        return tree.children(NoNode).front();
    };
    const auto device = [&] {
        return project.device(0).TreeNode;
    };
    // The active copy's name shows, cut, in the main title and in the first row of the copies
    // list; the node argument is not used.
    const auto showsCopy = [&](NodeId, const QString& text, bool past) {
        EXPECT_EQ(frm.windowTitle(), "Texts [" + shownText(text) + "] - Tessivo Ovira");
        auto* copies = frm.window(&WindowTable::clone);
        copies->show();
        EXPECT_EQ(child<QListView>(copies, "CopiesLst")->model()->index(0, 0).data().toString(),
                  shownText(text) + " - [ACTIVE]");
        auto* name = child<QLineEdit>(copies, "CopyNameEdt");
        EXPECT_EQ(name->isReadOnly(), past);
        EXPECT_EQ(name->text(), past ? shownText(text) : text);
        EXPECT_EQ(frm.statusBar()->currentMessage() == tooLongToEditNote("The copy's name", text.size()),
                  past);
        copies->hide();
    };
    // The options window takes the memo from ProjMem, so it is set before showing. Within the
    // bound, the edit holds the text with CR LF as LF; past it, the bound's cut.
    const auto showsMemo = [&](NodeId, const QString& text, bool past) {
        auto* options = frm.window(&WindowTable::options);
        options->ProjMem = project.memo();
        options->show();
        auto* memo = child<QPlainTextEdit>(options, "MemoMem");
        EXPECT_EQ(memo->isReadOnly(), past);
        EXPECT_EQ(memo->toPlainText(),
                  past ? ProjectMemoBound.cut(text) : QString(text).replace("\r\n", "\n"));
        EXPECT_EQ(frm.statusBar()->currentMessage() == tooLongToEditNote("The memo", text.size()), past);
        options->hide();
    };
    // For cases whose check needs no tree node.
    const auto none = [] {
        return NoNode;
    };

    const TextBound& memo = ProjectMemoBound;
    // Each case gives the part of the marked project its text replaces, how to make a text of a
    // length, the bound, a far length, the node to look at and the check.
    const struct {
        const char* what;
        QString marker;
        std::function<QString(qsizetype)> text;
        qsizetype bound;
        qsizetype far;
        std::function<NodeId()> node;
        std::function<void(NodeId, const QString&, bool)> shows;
    } cases[] = {
        {"a group's name", MarkedProject::Group, nameOf, NodeTextBound, 200'000, group, showsNode},
        {"a device's name", MarkedProject::Device, nameOf, NodeTextBound, 200'000, device, showsNode},
        {"a sub-item's name", MarkedProject::SubItem, nameOf, NodeTextBound, 200'000,
         [&] { return tree.child(device(), 1); }, showsNode},
        {"a copy's name", MarkedProject::Copy, nameOf, CopyNameBound, 200'000, none, showsCopy},
        {"the memo's length", MarkedProject::Memo, [](qsizetype n) { return linesOf(n, 100); }, memo.Length,
         3 * memo.Length, none, showsMemo},
        {"the memo's lines", MarkedProject::Memo, linesCounted, memo.Lines, 200'000, none, showsMemo},
        {"the length of a line of the memo", MarkedProject::Memo, lineOf, memo.LineLength, 1'000'000, none,
         showsMemo},
    };
    const QString file = dir.filePath("Texts.ovp");
    const QString back = dir.filePath("Back.ovp");
    for (const auto& c : cases) {
        // Each case is tried at its bound, one past it and far past it; only the last two count as
        // past.
        for (const qsizetype length : {c.bound, c.bound + 1, c.far}) {
            const QString text = c.text(length);
            const std::string what = c.what + std::string(" of ") + std::to_string(length);
            // The marked file with the text in place; it must differ from the unmodified marked
            // bytes, or the round would check nothing.
            const QByteArray bytes = marked.with(c.marker, text);
            ASSERT_NE(bytes, marked.bytes) << what;
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
            out.close();
            // Errors are cleared before each open, so each round's errors are judged on their own.
            prompts.errors.clear();
            ASSERT_TRUE(frm.projectFile().openFile(file))
                << what << ": " << prompts.errors.join('\n').toStdString();
            EXPECT_TRUE(prompts.errors.isEmpty()) << what;
            c.shows(c.node(), text, length > c.bound);

            // The save dialog is answered with Back.ovp, and its bytes must equal the file that
            // was opened.
            prompts.saveFile = back;
            ASSERT_TRUE(frm.projectFile().SaveProject(true)) << what;
            EXPECT_TRUE(fileBytes(back) == bytes) << what;
        }
    }
}

// Past its editor's bound a name or the memo is shown cut, in a read-only
// editor, with a note on the status line: keys and a paste change nothing,
// and OK keeps the memo whole. A text within its bound beside it is edited
// as ever.
TEST_F(LongTextsTest, ALongTextIsShownCutAndNotEditedWhileAShortOneIs) {
    ObjectTree& tree = project.tree();
    ObjectCommands& commands = frm.objectCommands();
    // 1000 characters past the node bound; it is used for a group and for the first copy.
    const QString longName = nameOf(NodeTextBound + 1000);
    const NodeId longGroup = commands.newGroup();
    tree.setText(longGroup, longName);
    const NodeId hall = commands.newGroup();
    tree.setText(hall, "Hall");
    project.renameCopy(0, longName);
    project.addCopy("Villa");
    // One line three times the line bound, so the memo is past its bound.
    const QString longMemo = "Notes\r\n" + QString(ProjectMemoBound.LineLength * 3, 'n');
    project.setMemo(longMemo);
    // Cleared so that a later isModified shows whether typing changed anything.
    project.clearModified();
    // The clipboard holds "zz", so a paste shows in an editable text.
    QApplication::clipboard()->setText("zz");
    QApplication::setActiveWindow(&frm);

    // Clicks in, moves to the end, types the keys, deletes the last of them and pastes. "sy" on
    // Hall gives Hallsy, then Halls, then Hallszz.
    const auto typeInto = [](QWidget* edit, const char* keys) {
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    };
    const auto clickRow = [](QAbstractItemView* view, const QModelIndex& index) {
        const QRect row = view->visualRect(index);
        // Clicks 30 pixels in from the row's left, halfway down.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 30, row.center().y()));
    };

    // The tree and the name edit.
    auto* view = child<QTreeView>(&frm, "ObjectsTre");
    auto* model = qobject_cast<ObjectTreeModel*>(view->model());
    auto* name = child<QLineEdit>(&frm, "PropNameEdt");
    clickRow(view, model->indexOf(longGroup));
    ASSERT_EQ(view->currentIndex(), model->indexOf(longGroup));
    EXPECT_EQ(model->data(model->indexOf(longGroup)).toString(), shownText(longName));
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(name->text(), shownText(longName));
    EXPECT_EQ(frm.statusBar()->currentMessage(), tooLongToEditNote("The name", longName.size()));
    typeInto(name, "xy");
    // Neither the keys nor the paste reached the tree, and the project is still unmodified.
    EXPECT_EQ(tree.text(longGroup), longName);
    EXPECT_FALSE(project.isModified());
    // Selecting a short name makes the edit writable again, and the long name's note goes.
    clickRow(view, model->indexOf(hall));
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_NE(frm.statusBar()->currentMessage(), tooLongToEditNote("The name", longName.size()));
    typeInto(name, "sy");
    EXPECT_EQ(tree.text(hall), "Hallszz");

    // The copies window, its list and its name edit.
    auto* copies = frm.window(&WindowTable::clone);
    copies->show();
    QApplication::setActiveWindow(copies);
    auto* list = child<QListView>(copies, "CopiesLst");
    auto* copyName = child<QLineEdit>(copies, "CopyNameEdt");
    const auto line = [list](int row) {
        return list->model()->index(row, 0).data().toString();
    };
    // The first copy, renamed to the long name, is the active one.
    EXPECT_EQ(line(0), shownText(longName) + " - [ACTIVE]");
    clickRow(list, list->model()->index(0, 0));
    EXPECT_TRUE(copyName->isReadOnly());
    EXPECT_EQ(copyName->text(), shownText(longName));
    EXPECT_EQ(frm.statusBar()->currentMessage(), tooLongToEditNote("The copy's name", longName.size()));
    typeInto(copyName, "xy");
    // The read-only edit left the copy's whole name untouched.
    EXPECT_EQ(project.copies().copies()[0].Name, longName);
    clickRow(list, list->model()->index(1, 0));
    EXPECT_FALSE(copyName->isReadOnly());
    typeInto(copyName, "sy");
    EXPECT_EQ(project.copies().copies()[1].Name, "Villaszz");
    // The list row follows the edit, with no active mark on the second copy.
    EXPECT_EQ(line(1), "Villaszz");
    copies->hide();

    // The memo.
    auto* options = frm.window(&WindowTable::options);
    auto* memo = child<QPlainTextEdit>(options, "MemoMem");
    // ProjMem is set before show, which fills the memo edit from it.
    options->ProjMem = project.memo();
    options->show();
    QApplication::setActiveWindow(options);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->toPlainText(), ProjectMemoBound.cut(longMemo));
    EXPECT_EQ(frm.statusBar()->currentMessage(), tooLongToEditNote("The memo", longMemo.size()));
    typeInto(memo, "xy");
    // OK with the memo read-only keeps the whole memo, not the cut text shown.
    QTest::mouseClick(child<QPushButton>(options, "OkBtn"), Qt::LeftButton);
    EXPECT_EQ(options->ProjMem, longMemo);
    // A short memo is editable: "s" typed at its end gives "Notes".
    options->ProjMem = "Note";
    options->show();
    QApplication::setActiveWindow(options);
    EXPECT_FALSE(memo->isReadOnly());
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, "s");
    QTest::mouseClick(child<QPushButton>(options, "OkBtn"), Qt::LeftButton);
    EXPECT_EQ(options->ProjMem, "Notes");
}

// The Quorsel code goes into the memo as typing would: never past the
// editor's bound, so a memo too long to edit stays as it was.
TEST_F(LongTextsTest, NoQuorselCodeJoinsAMemoPastItsBound) {
    // One character past the line bound makes the memo too long to edit.
    const QString memo = QString(ProjectMemoBound.LineLength + 1, 'm');
    project.setMemo(memo);
    QString said;
    // The first modal is the question. Its handler sets up a second handler for the error box that
    // follows Yes, which records the box's text and closes it.
    answerModal([&](QWidget* question) {
        answerModal([&](QWidget* error) {
            said = qobject_cast<QMessageBox*>(error)->text();
            error->close();
        });
        qobject_cast<QMessageBox*>(question)->button(QMessageBox::Yes)->click();
    });
    frm.action("QuorselGeneratorMnI")->trigger();
    EXPECT_EQ(said, memoTooLongMessage());
    // The memo is exactly as it was.
    EXPECT_EQ(project.memo(), memo);
}
