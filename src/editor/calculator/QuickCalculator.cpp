/*
 * Keeps the quick calculator's state in step with each user action: choosing, naming, adding,
 * editing and deleting formulas. The result is recalculated whenever the formula or input text
 * changes. Every change of formula text goes through FormulaEdtChange, which writes it into the
 * selected entry.
 */
#include "editor/calculator/QuickCalculator.h"

#include "editor/script/RunExpression.h"

namespace {
const QString InputToken = QStringLiteral("[input]");
const QString NewFormulaName = QStringLiteral("New Formula");
} // namespace

QuickCalculator::QuickCalculator(ScriptHost& host, QCalcFormulas formulas)
    : Host(host)
    , Formulas(std::move(formulas)) {}

QStringList QuickCalculator::names() const {
    QStringList out;
    out.reserve(qsizetype(Formulas.size()));
    for (const QCalcFormula& f : Formulas)
        out.append(f.name);
    return out;
}

void QuickCalculator::NameCmbSelect(int index) {
    if (index < 0 || index >= int(Formulas.size()))
        return;
    Selected = index;
    NameText = Formulas[std::size_t(index)].name;
    FormulaReadOnly = true;
    // Stores the formula back, unchanged, into the entry it came from and calculates it with the
    // current input.
    FormulaEdtChange(Formulas[std::size_t(index)].formula);
}

void QuickCalculator::nameEdited(const QString& text) {
    Selected = -1;
    NameText = text;
}

void QuickCalculator::NewBtnClick() {
    Selected = -1;
    NameText = NewFormulaName;
    // Skipped for an empty box because, with nothing selected, FormulaEdtChange would add an entry
    // even for empty text.
    if (!FormulaText.isEmpty())
        FormulaEdtChange(QString());
    FormulaReadOnly = false;
}

void QuickCalculator::EditBtnClick() {
    FormulaReadOnly = false;
}

bool QuickCalculator::DelBtnClick() {
    if (Selected < 0 || Selected >= int(Formulas.size()))
        return false;
    Formulas.erase(Formulas.begin() + Selected);
    Selected = -1;
    return true;
}

void QuickCalculator::FormulaEdtChange(const QString& text) {
    FormulaText = text;
    if (Selected < 0) {
        Formulas.push_back({NameText, text});
        Selected = int(Formulas.size()) - 1;
    }
    Formulas[std::size_t(Selected)].formula = text;
    Calculate();
}

void QuickCalculator::InputEdtChange(const QString& text) {
    InputText = text;
    Calculate();
}

void QuickCalculator::Calculate() {
    Result.clear();
    if (FormulaText.isEmpty())
        return;
    QString expression = FormulaText;
    // With input 1023, "([input] * 500 / 1023) - 273" becomes "(1023 * 500 / 1023) - 273", which
    // evaluates to 227.
    expression.replace(InputToken, InputText, Qt::CaseSensitive);
    Result = Host.RunExpression(expression);
}
