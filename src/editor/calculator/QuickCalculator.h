#pragma once

#include "editor/calculator/QCalcFormula.h"

#include <QString>
#include <QStringList>

class ScriptHost;

// What the quick calculator shows and the rules its controls follow: the
// formula list with its selection, the name, formula, input and result
// boxes. The window shows this state and hands every user action to it.
//
// A change of the formula text while no formula is selected first adds an
// entry named after the name box's text and selects it; the text is then
// stored as the selected formula and the result recalculated. So New on an
// empty formula box adds nothing until the first character is typed.
class QuickCalculator {
public:
    explicit QuickCalculator(ScriptHost& host, QCalcFormulas formulas = builtInQCalcFormulas());

    const QCalcFormulas& formulas() const { return Formulas; }
    QStringList names() const;
    // The formula entry that the name box has selected, -1 for none.
    int selected() const { return Selected; }
    const QString& nameText() const { return NameText; }
    const QString& formulaText() const { return FormulaText; }
    bool formulaReadOnly() const { return FormulaReadOnly; }
    const QString& inputText() const { return InputText; }
    const QString& result() const { return Result; }

    // A name chosen from the list: its formula goes into the formula box,
    // read-only, and is calculated.
    void NameCmbSelect(int index);
    // Typing into the name box: no formula is selected any more.
    void nameEdited(const QString& text);
    // The name box shows "New Formula" with nothing selected and the
    // formula box is emptied (which adds the entry at once when it held
    // text) and made editable.
    void NewBtnClick();
    void EditBtnClick();
    // Removes the selected formula; the boxes keep their text. False when
    // none is selected (nothing to ask about).
    bool DelBtnClick();
    // `TQCalcFrm.FormulaEdtChange`: any change of the formula text.
    void FormulaEdtChange(const QString& text);
    void InputEdtChange(const QString& text);
    // Every "[input]" (exact case) replaced by the input as typed, evaluated
    // by the script host; empty for an empty formula or one the host cannot
    // evaluate in its time.
    void Calculate();

private:
    ScriptHost& Host;
    QCalcFormulas Formulas;
    int Selected = -1;
    QString NameText;
    QString FormulaText;
    bool FormulaReadOnly = true;
    QString InputText;
    QString Result;
};
