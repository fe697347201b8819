/*
 * Drives QuickCalculator through its handlers for choosing a name, typing input, a name or a
 * formula, and the New, Edit and Delete buttons, with formulas evaluated by a ScriptHost. It then
 * checks the shown texts, the selection and the stored list. The calculator starts with the four
 * built-in formulas. Before evaluation, each [input] is replaced by the input exactly as typed. An
 * empty, rejected or endless formula gives an empty result.
 */
#include "editor/calculator/QuickCalculator.h"
#include "editor/script/RunExpression.h"

#include <gtest/gtest.h>

namespace {

class QuickCalculatorTest : public ::testing::Test {
protected:
    QStringList entries() const {
        QStringList out;
        for (const QCalcFormula& f : calc.formulas())
            out << f.name + " = " + f.formula;
        return out;
    }

    ScriptHost host;
    // Declared after host, so host is constructed first and is destroyed only after calc.
    QuickCalculator calc{host};
};

TEST_F(QuickCalculatorTest, ChoosingAFormulaCalculatesIt) {
    // No formula is chosen yet, so nothing is evaluated and the result stays empty.
    calc.InputEdtChange("600");
    EXPECT_EQ(calc.result(), ""); // nothing chosen yet
    calc.NameCmbSelect(0);
    EXPECT_EQ(calc.nameText(), "LM335 -> C");
    EXPECT_EQ(calc.formulaText(), "([input] * 500 / 1023) - 273");
    EXPECT_TRUE(calc.formulaReadOnly());
    // 600 * 500 / 1023 − 273 gives 20.25513196480938, shown with full precision.
    EXPECT_EQ(calc.result(), "20.25513196480938");
    calc.InputEdtChange("20.25513196480938");
    // Formula 1 inverts formula 0: (20.25513196480938 + 273) * 1023 / 500 gives 600 again.
    calc.NameCmbSelect(1);
    EXPECT_EQ(calc.result(), "600"); // and back
    EXPECT_EQ(entries().size(), 4);  // choosing stores the same text again
}

TEST_F(QuickCalculatorTest, InputTokenIsReplacedExactly) {
    struct Case {
        const char* formula;
        const char* input;
        const char* result;
    };
    // Replacement is textual and case-sensitive. "[INPUT]" stays as it is and fails to evaluate.
    // An empty input leaves "* 500" without its operand. Input such as a function call runs as
    // code.
    const Case cases[] = {
        {"[input] + [input]", "2", "4"},
        {"[INPUT] * 2", "3", ""},                 // no replacement: an undefined name
        {"([input] * 500 / 1023) - 273", "", ""}, // the operand is gone
        {"[input]", "", ""},                      // nothing to evaluate
        {"'[input]'.length", "abc", "3"},
        {"[input]", "Math.max(2, 9)", "9"}, // the input is taken as typed
        {"", "5", ""},
        {"1 +", "5", ""}, // a formula the engine rejects
    };
    calc.NameCmbSelect(0);
    // Pressing Edit lets each case's formula be typed into the formula box.
    calc.EditBtnClick();
    for (const Case& c : cases) {
        calc.InputEdtChange(c.input);
        calc.FormulaEdtChange(c.formula);
        EXPECT_EQ(calc.result(), c.result) << c.formula << " with " << c.input;
    }
}

TEST_F(QuickCalculatorTest, FormulaThatRunsTooLongGivesAnEmptyResult) {
    calc.NewBtnClick();
    // The host must stop this endless loop, and afterwards the calculator must still evaluate a
    // new formula normally.
    calc.FormulaEdtChange("(function () { while (true) {} })()");
    EXPECT_EQ(calc.result(), "");
    calc.FormulaEdtChange("[input] * 3");
    calc.InputEdtChange("4");
    EXPECT_EQ(calc.result(), "12");
}

TEST_F(QuickCalculatorTest, NewWithAnEmptyFormulaBoxAddsOnTheFirstCharacter) {
    calc.NewBtnClick();
    EXPECT_EQ(calc.nameText(), "New Formula");
    EXPECT_EQ(calc.selected(), -1);
    EXPECT_FALSE(calc.formulaReadOnly());
    EXPECT_EQ(entries().size(), 4);
    calc.nameEdited("Volts");
    // The first character typed into the empty box adds the entry at index 4. Later typing updates
    // that same entry instead of adding another.
    calc.FormulaEdtChange("[");
    calc.FormulaEdtChange("[input] / 100");
    EXPECT_EQ(calc.selected(), 4);
    EXPECT_EQ(entries().last(), "Volts = [input] / 100");
    EXPECT_EQ(entries().size(), 5);
}

TEST_F(QuickCalculatorTest, NewWithAFormulaShownAddsAnEmptyEntryAtOnce) {
    calc.NameCmbSelect(2);
    // With formula 2 shown, New adds an empty "New Formula" entry at once and selects it, leaving
    // formula 2 as it was.
    calc.NewBtnClick();
    EXPECT_EQ(entries().size(), 5);
    EXPECT_EQ(entries().last(), "New Formula = ");
    EXPECT_EQ(calc.selected(), 4);
    EXPECT_EQ(calc.formulaText(), "");
    EXPECT_EQ(calc.result(), "");
    EXPECT_EQ(entries()[2], "LM335 -> F = (([input] * 500 / 1023) - 273) * 1.8 + 32");
}

TEST_F(QuickCalculatorTest, TypingANameLeavesNoneSelected) {
    calc.NameCmbSelect(0);
    // A typed name that matches no entry clears the selection, so the next formula edit adds a new
    // entry under that name instead of changing entry 0.
    calc.nameEdited("LM335 -> K");
    EXPECT_EQ(calc.selected(), -1);
    calc.EditBtnClick();
    calc.FormulaEdtChange("[input] * 500 / 1023");
    EXPECT_EQ(entries()[0], "LM335 -> C = ([input] * 500 / 1023) - 273");
    EXPECT_EQ(entries().last(), "LM335 -> K = [input] * 500 / 1023");
}

TEST_F(QuickCalculatorTest, DeletingEveryFormulaLeavesEmptyLists) {
    EXPECT_FALSE(calc.DelBtnClick()); // nothing selected
    // Deletes from the last index down, selecting each entry first, because every delete leaves
    // nothing selected.
    for (int left = 4; left > 0; --left) {
        calc.NameCmbSelect(left - 1);
        EXPECT_TRUE(calc.DelBtnClick());
        EXPECT_EQ(calc.selected(), -1);
        EXPECT_EQ(int(calc.formulas().size()), left - 1);
    }
    EXPECT_TRUE(calc.names().isEmpty());
    calc.NameCmbSelect(0); // nothing left to choose
    EXPECT_EQ(calc.selected(), -1);
}

} // namespace
