/*
 * Drives the Quick Calculator window through a full main window as a user would: it opens from the
 * Tools menu action, formulas are chosen with arrow keys, typed into, pasted, copied, added and
 * deleted, and results are read back from the edits. ProgramRun wraps one program run around a
 * copy of a settings store. A test can end a run, take the store it wrote, and start the next run
 * from that store to see what persists. The fixture opens the calculator in SetUp and looks its
 * controls up by object name each time. answerBox must be called before the click that opens a
 * box, because that click does not return until the box closes.
 */
#include "app/shell/MainFrm.h"
#include "editor/calculator/ui/QCalcFrm.h"
#include "editor/settings/MemorySettingsStore.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the next message box with `button` and records its text.
void answerBox(QMessageBox::StandardButton button, QString* text) {
    // A zero-delay single shot runs inside the event loop that the modal box starts, so by then
    // the box is the active modal widget. Queued after the click instead, it would run only once
    // the box was gone.
    QTimer::singleShot(0, [button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The assertion leaves only this lambda. When no box showed, the test fails and `text`
        // keeps its old value.
        ASSERT_NE(box, nullptr);
        *text = box->text();
        box->button(button)->click();
    });
}

// One program run: the settings store outlives it, as the user's settings do.
struct ProgramRun {
    // The given store is copied, so the caller's store stays as it was; end() hands back what this
    // run wrote.
    explicit ProgramRun(const MemorySettingsStore& stored) {
        auto store = std::make_unique<MemorySettingsStore>(stored);
        // The pointer is taken before ownership moves into the Workspace, so end() can still read
        // the store afterwards.
        Store = store.get();
        workspace = std::make_unique<Workspace>(std::move(store));
        // main is declared after workspace, so it is destroyed first and never outlives the
        // workspace it was built on.
        main = std::make_unique<TMainFrm>(*workspace);
    }
    // The Tools menu item, as the user opens the calculator.
    TQCalcFrm* open() {
        // The action both creates and shows the window. The first test triggers it again after a
        // close and gets the same window back, visible.
        main->action("QuickCalculatorMnI")->trigger();
        return main->window(&WindowTable::calculator);
    }
    // The end of the run writes the settings.
    MemorySettingsStore end() {
        // Settings are written into the store the Workspace owns. Returning *Store copies them
        // out, so the copy survives the run being destroyed.
        workspace->saveSettings();
        return *Store;
    }

    MemorySettingsStore* Store = nullptr;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<TMainFrm> main;
};

class QCalcFrmTest : public ::testing::Test {
protected:
    void SetUp() override {
        // run is built with an empty store when the fixture is constructed. Every test therefore
        // starts from the four formulas that the first test lists.
        frm = run.open();
        ASSERT_NE(frm, nullptr);
        // Waiting for exposure lets key and mouse events reach a shown window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
    }

    template <typename T> T* find(const char* name) const {
        return frm->findChild<T*>(QString::fromLatin1(name));
    }
    QComboBox* names() const { return find<QComboBox>("NameCmb"); }
    QLineEdit* formula() const { return find<QLineEdit>("FormulaEdt"); }
    QLineEdit* input() const { return find<QLineEdit>("InputEdt"); }
    QLineEdit* result() const { return find<QLineEdit>("ResultEdt"); }
    void click(const char* button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    // Chooses the entry `index` with the arrow keys, as a user does.
    void choose(int index) {
        names()->setFocus();
        // Steps one entry at a time toward `index`. If a key leaves the index unchanged, for
        // example past either end of the list, the assertion ends the helper instead of looping
        // forever.
        while (names()->currentIndex() != index) {
            const int before = names()->currentIndex();
            QTest::keyClick(names(), index > before ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(names()->currentIndex(), before);
        }
    }
    void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        // Typed text replaces the selection. Typing nothing would leave the old text, so the empty
        // case presses Delete on the selection instead.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    QStringList items() const {
        QStringList out;
        for (int i = 0; i < names()->count(); ++i)
            out << names()->itemText(i);
        return out;
    }

    ProgramRun run{MemorySettingsStore()};
    TQCalcFrm* frm = nullptr;
};

TEST_F(QCalcFrmTest, IsAModelessWindowOfItsOwnThatClosingHides) {
    EXPECT_EQ(frm->windowTitle(), "Quick Calculator");
    EXPECT_EQ(frm->parentWidget(), nullptr); // a window of its own, without an owner
    EXPECT_TRUE(frm->isWindow());
    EXPECT_FALSE(frm->isModal());
    EXPECT_FALSE(frm->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(formula()->isReadOnly());
    EXPECT_TRUE(result()->isReadOnly());
    EXPECT_EQ(formula()->placeholderText(), "JavaScript");
    EXPECT_EQ(items(), QStringList({"LM335 -> C", "C -> LM335", "LM335 -> F", "F -> LM335"}));
    frm->close();
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(run.open(), frm);
    EXPECT_TRUE(frm->isVisible());
}

// With [input] replaced by 600, the formula gives 600 * 500 / 1023 - 273 = 293.2551... - 273 =
// 20.25513196480938, the exact text expected.
TEST_F(QCalcFrmTest, ChosenFormulaIsEvaluatedAtEveryKey) {
    choose(0);
    EXPECT_EQ(formula()->text(), "([input] * 500 / 1023) - 273");
    type(input(), "600");
    EXPECT_EQ(result()->text(), "20.25513196480938");
    type(input(), "");
    EXPECT_EQ(result()->text(), ""); // "( * 500 / 1023) - 273" is no expression
    type(input(), "6");
    // The input "6" stays while the formula changes, and the new formula is evaluated with it at
    // once.
    choose(2);
    EXPECT_EQ(formula()->text(), "(([input] * 500 / 1023) - 273) * 1.8 + 32");
    EXPECT_FALSE(result()->text().isEmpty());

    // Capitals are not the input token.
    click("EditBtn");
    EXPECT_FALSE(formula()->isReadOnly());
    // "[INPUT]" is left in place, so the text is no expression and the result is empty; with the
    // lower-case token, 6 * 2 gives 12.
    type(formula(), "[INPUT] * 2");
    EXPECT_EQ(result()->text(), "");
    type(formula(), "[input] * 2");
    EXPECT_EQ(result()->text(), "12");
    // The edited text is written straight into the calculator's formula list at the chosen index.
    EXPECT_EQ(frm->calculator().formulas()[2].formula, "[input] * 2");
}

TEST_F(QCalcFrmTest, PasteTakesTheClipboardAndCopyGivesTheResult) {
    choose(1);
    QGuiApplication::clipboard()->setText("20");
    click("PasteBtn");
    EXPECT_EQ(input()->text(), "20");
    EXPECT_EQ(input()->selectedText(), "");
    EXPECT_EQ(result()->text(), "599.478");
    QGuiApplication::clipboard()->clear();
    click("CopyBtn");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "599.478");
    EXPECT_EQ(result()->selectedText(), "");
}

TEST_F(QCalcFrmTest, NewAddsItsEntryOnTheFirstChangeOfTheFormula) {
    // An empty formula box: no entry until a character is typed, and then
    // under the name typed meanwhile.
    click("NewBtn");
    EXPECT_EQ(names()->currentText(), "New Formula");
    EXPECT_TRUE(names()->hasFocus() || names()->lineEdit()->hasFocus());
    EXPECT_FALSE(formula()->isReadOnly());
    // The count stays at four until the formula box first changes.
    EXPECT_EQ(names()->count(), 4);
    names()->lineEdit()->selectAll();
    QTest::keyClicks(names()->lineEdit(), "Volts");
    type(formula(), "[input] / 100");
    EXPECT_EQ(items().last(), "Volts");
    EXPECT_EQ(names()->count(), 5);
    type(input(), "250");
    EXPECT_EQ(result()->text(), "2.5");

    // A formula in the box: New adds "New Formula" at once.
    click("NewBtn");
    // mid(4) skips the four built-in entries, leaving the two that this test added.
    EXPECT_EQ(items().mid(4), QStringList({"Volts", "New Formula"}));
    EXPECT_EQ(formula()->text(), "");
    EXPECT_EQ(result()->text(), "");
    EXPECT_EQ(frm->calculator().formulas().back().formula, "");
}

TEST_F(QCalcFrmTest, DeleteAsksFirst) {
    QString question;
    click("DelBtn"); // nothing chosen: nothing to ask
    choose(1);
    answerBox(QMessageBox::No, &question);
    click("DelBtn");
    EXPECT_EQ(question, "Are you sure you want to delete this formula?");
    EXPECT_EQ(names()->count(), 4);
    answerBox(QMessageBox::Yes, &question);
    click("DelBtn");
    EXPECT_EQ(items(), QStringList({"LM335 -> C", "LM335 -> F", "F -> LM335"}));
}

TEST_F(QCalcFrmTest, FormulasOutliveTheRunAndDeletingAllStartsEmpty) {
    choose(3);
    click("EditBtn");
    type(formula(), "[input] - 1");
    MemorySettingsStore stored = run.end();
    // Four formulas are stored, the edited one under index 3.
    EXPECT_EQ(std::get<qint32>(stored.values.value("QCalc/Count")), 4);
    EXPECT_EQ(std::get<QString>(stored.values.value("QCalc/Formula3")), "[input] - 1");

    {
        ProgramRun next(stored);
        TQCalcFrm* again = next.open();
        ASSERT_EQ(again->calculator().formulas().size(), 4u);
        EXPECT_EQ(again->calculator().formulas()[3].formula, "[input] - 1");
        // Each pass selects an entry with one Down key, queues a Yes answer and clicks Delete.
        // After four passes nothing is left.
        for (int left = 4; left > 0; --left) {
            QString question;
            again->findChild<QComboBox*>("NameCmb")->setFocus();
            QTest::keyClick(again->findChild<QComboBox*>("NameCmb"), Qt::Key_Down);
            answerBox(QMessageBox::Yes, &question);
            QTest::mouseClick(again->findChild<QPushButton*>("DelBtn"), Qt::LeftButton);
        }
        EXPECT_TRUE(again->calculator().formulas().empty());
        // The store is taken inside the block, so `next` and its window are gone before the third
        // run starts.
        stored = next.end();
    }
    // A stored count of 0 is kept as it is: the next run starts with no formulas rather than the
    // built-in four.
    EXPECT_EQ(std::get<qint32>(stored.values.value("QCalc/Count")), 0);
    ProgramRun last(stored);
    EXPECT_TRUE(last.open()->calculator().formulas().empty());
}

} // namespace
