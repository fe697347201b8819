/*
 * Checks the small dialogs one behaviour at a time: the LowEE warning that sounds and lists what a
 * chain compile leaves out, the options dialog that edits the project memo, the about box with its
 * maker link, and the menu actions that open them. Dialogs come from the main frame's window
 * table, so the one a test fetches is the one the program opens. Modal ones are driven by a step
 * queued with whenModal before the call that opens them. The step reads the dialog and then closes
 * it, so that call can return.
 */
#include "app/shell/AboutFrm.h"
#include "app/shell/MainFrm.h"
#include "app/shell/OptionsFrm.h"
#include "editor/chains/ui/LowEEFrm.h"
#include "editor/project/Project.h"

#include "QtPrinters.h"
#include "editor/TestDevices.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs `step` on the modal dialog once its event loop is running.
void whenModal(std::function<void()> step) {
    // A zero delay only queues the step, so it waits until the dialog's own loop takes events. The
    // step has to close the dialog, or the call that opened it never returns.
    QTimer::singleShot(0, [step = std::move(step)] { step(); });
}

// EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions that return void.
// A missing name is reported, and the caller gets null.
template <typename T> T* child(QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Sound is counted per appearance: show, hide, show gives 2, not 1.
TEST(LowEEFrmTest, SoundsOnEveryAppearanceAndReadsInTheChosenDirection) {
    Workspace workspace;
    TLowEEFrm frm(workspace);
    int sounds = 0;
    frm.Sound = [&] {
        ++sounds;
    };
    frm.setReadingDirection(Qt::RightToLeft);
    frm.setLines({"House::Hall::Lamp::Press>>00"});
    frm.show();
    frm.hide();
    frm.show();
    EXPECT_EQ(sounds, 2);
    // The lines land in a read-only Mem that follows the direction set before them.
    auto* mem = child<QPlainTextEdit>(&frm, "Mem");
    EXPECT_TRUE(mem->isReadOnly());
    EXPECT_EQ(mem->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(mem->toPlainText(), "House::Hall::Lamp::Press>>00");
    EXPECT_EQ(frm.windowTitle(), "Warning");
    EXPECT_TRUE(child<QPushButton>(&frm, "Btn")->isDefault());
}

TEST(LowEEFrmTest, CompilingShowsTheWarningOnlyWhenCommandsAreLeftOut) {
    Workspace workspace;
    Project& project = workspace.project();
    TMainFrm main(workspace);
    ASSERT_TRUE(project.store().LoadDeviceIniFromBytes(
        "Lamp", "[General]\nEEPROMSize=20\n[Events]\nCount=1\nEvnt0Name=Press\nEvnt0CAdr=9\n"));
    const int lamp = addTestDevice(project, "Lamp", 1, 2, 3);
    ObjectTree& tree = project.tree();
    // The warning names a command by its device's tree path, House::Hall::Lamp, then its event.
    project.device(lamp).TreeNode = tree.addNode(tree.addNode(tree.addNode(NoNode, "House"), "Hall"), "Lamp");
    // The same window the compile uses, so the counter set here sees the compile's sounds.
    auto* frm = main.window(&WindowTable::lowEE);
    int sounds = 0;
    frm->Sound = [&] {
        ++sounds;
    };

    // Every command fits, so the compile neither lists anything nor sounds.
    project.device(lamp).EventsC = {"-Press", "000001020303"};
    EXPECT_TRUE(workspace.compileChains().notFitted.isEmpty());
    EXPECT_EQ(sounds, 0);

    // 10 free bytes hold one record without data, not a second one
    project.device(lamp).EventsC = {"-Press", "000001020303", "0101010203041F"};
    QStringList shown;
    // The compile shows the warning modally; the step copies its lines and accepts so the compile
    // can finish.
    whenModal([&] {
        shown = frm->lines();
        frm->accept();
    });
    const ChainCompileResult result = workspace.compileChains();
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(shown, QStringList("House::Hall::Lamp::Press>>001F"));
    // What was shown is also handed back in the result.
    EXPECT_EQ(result.notFitted, shown);
}

TEST(OptionsFrmTest, CancelKeepsTheMemoAndOkStoresItAndMarksTheProject) {
    Workspace workspace;
    Project& project = workspace.project();
    TMainFrm main(workspace);
    project.setMemo("Created on today\r\nsecond line");
    // The memo is kept with CR LF, but the editor shows it with plain line feeds.
    TOptionsFrm* frm = main.window(&WindowTable::options);
    auto* memo = child<QPlainTextEdit>(frm, "MemoMem");

    whenModal([&] {
        EXPECT_EQ(memo->toPlainText(), "Created on today\nsecond line");
        memo->setPlainText("changed");
        child<QPushButton>(frm, "CancelBtn")->click();
    });
    // Opens the options modally and returns only after the queued step clicks a button.
    main.OptionsLblClick();
    EXPECT_EQ(project.memo(), "Created on today\r\nsecond line");
    EXPECT_FALSE(project.isModified());

    // OK with nothing edited still marks the project, though the memo stays the same.
    whenModal([&] { child<QPushButton>(frm, "OkBtn")->click(); });
    main.OptionsLblClick();
    EXPECT_EQ(project.memo(), "Created on today\r\nsecond line");
    EXPECT_TRUE(project.isModified());

    whenModal([&] {
        memo->setPlainText("one\ntwo");
        child<QPushButton>(frm, "OkBtn")->click();
    });
    main.OptionsLblClick();
    // Line feeds typed in the editor are stored back as CR LF.
    EXPECT_EQ(project.memo(), "one\r\ntwo");
}

TEST(AboutFrmTest, ShowsTheProgramAndOpensTheMakersPage) {
    Workspace workspace;
    TAboutFrm frm(workspace);
    EXPECT_EQ(frm.windowTitle(), "About...");
    EXPECT_EQ(child<QLabel>(&frm, "TitleLbl")->text(), "Ovira");
    EXPECT_EQ(child<QLabel>(&frm, "VerLbl")->text(), "version 1.3.1");
    EXPECT_EQ(child<QLabel>(&frm, "DateLbl")->text(), "Jun 2020");
    EXPECT_EQ(child<QLabel>(&frm, "ProgImg")->pixmap().size(), QSize(270, 270));
    EXPECT_EQ(child<QLabel>(&frm, "TsLogoImg")->pixmap().size(), QSize(85, 19));
    auto* link = child<QLabel>(&frm, "LinkLbl");
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);

    QList<QUrl> opened;
    // The hook stands in for opening the page, so the test sees the URL without leaving the
    // program.
    frm.OpenUrl = [&](const QUrl& url) {
        opened.append(url);
        return false; // a failure changes nothing in the program
    };
    frm.show();
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, link->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, link->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // A press then a release on the label's (2,2) point make one click; sendEvent delivers each at
    // once.
    QApplication::sendEvent(link, &press);
    QApplication::sendEvent(link, &release);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(TAboutFrm::MakerWebPage)});
}

TEST(MainFrmDialogs, HelpAndOptionsAreReachableFromTheMenusAndKeys) {
    Workspace workspace;
    TMainFrm main(workspace);
    auto* info = main.findChild<QAction*>("InfoAct");
    auto* options = main.findChild<QAction*>("OptionsAct");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(info->shortcut(), QKeySequence(Qt::Key_F1));
    // F1 opens the about box and Ctrl+P the options.
    EXPECT_EQ(options->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    bool aboutShown = false;
    whenModal([&] {
        // Read while the about box is still open, then rejected so the trigger call returns.
        aboutShown = main.window(&WindowTable::about)->isVisible();
        main.window(&WindowTable::about)->reject();
    });
    info->trigger();
    EXPECT_TRUE(aboutShown);
}

TEST(MainFrmDialogs, RightToLeftNamesTurnTheWarningsListToo) {
    Workspace workspace;
    TMainFrm main(workspace);
    auto* made = main.window(&WindowTable::lowEE);
    // The setting changes after the warning exists, and applying it turns that warning too.
    workspace.settings().RTL = true;
    workspace.applySettings();
    EXPECT_TRUE(workspace.nameOptions().rightToLeft);
    EXPECT_EQ(child<QPlainTextEdit>(made, "Mem")->layoutDirection(), Qt::RightToLeft);
    // A warning made after the change reads the same way.
    Workspace later;
    later.settings().RTL = true;
    later.applySettings();
    TMainFrm other(later);
    EXPECT_EQ(child<QPlainTextEdit>(other.window(&WindowTable::lowEE), "Mem")->layoutDirection(),
              Qt::RightToLeft);
}

} // namespace
