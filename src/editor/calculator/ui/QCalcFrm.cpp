/*
 * Shows the quick calculator as a fixed-size window of name, formula, input and result rows with
 * their buttons, built around a QuickCalculator loaded from the settings store. Each control
 * signal goes to the calculator, and refresh then copies the calculator's state back into the
 * controls. Filling is set during that copy, so the change signals it raises are not taken as
 * typing. The formulas are written back when the workspace saves its settings.
 */
#include "editor/calculator/ui/QCalcFrm.h"

#include "editor/calculator/QCalcStore.h"
#include "widgets/MessageBoxPrompts.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

const QString NameHint = QStringLiteral("Indicates the formula name.");
const QString FormulaLabelHint = QStringLiteral("This the calculation formula in javascript.");
const QString FormulaHint =
    QStringLiteral("This the calculation formula in javascript. [INPUT] is the input value.");
const QString InputHint = QStringLiteral("Type input value here.");
const QString ResultHint = QStringLiteral("This is the calculation result.");
const QString DeleteQuestion = QStringLiteral("Are you sure you want to delete this formula?");

} // namespace

// The calculator starts from the formulas in the workspace's settings store, or from the built-in
// ones when the store has never held any.
TQCalcFrm::TQCalcFrm(Workspace& workspace, QWidget* centreOn)
    : ToolWindow(workspace)
    , Calc(workspace.scriptHost(), QCalcStore::read(workspace.settingsStore()))
    , CentreOn(centreOn) {
    setObjectName(QStringLiteral("QCalcFrm"));
    setWindowTitle(QStringLiteral("Quick Calculator"));
    // A fixed border and only the system menu: no minimize or maximize.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    auto hinted = [this](QWidget* control, const QString& name, const QString& hint) {
        control->setObjectName(name);
        control->setToolTip(hint);
        hintOnHover(control, hint);
    };
    auto addButton = [&](const QString& name, const QString& caption, const QString& hint) {
        auto* button = new QPushButton(caption, this);
        hinted(button, name, hint);
        button->setAutoDefault(false);
        return button;
    };
    // One row: the label (the buddy of the field), the field, and one button
    // across both button columns or two side by side.
    auto addRow = [&](int row, const QString& labelName, const QString& caption, const QString& labelHint,
                      QWidget* field, const QString& fieldHint, std::initializer_list<QPushButton*> buttons) {
        auto* label = new QLabel(caption, this);
        hinted(label, labelName, labelHint);
        // The buddy sends the label's & shortcut, such as Alt+N, to the field.
        label->setBuddy(field);
        field->setToolTip(fieldHint);
        hintOnHover(field, fieldHint);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        // Buttons start in column 2, and a lone button spans columns 2 and 3, so Edit lines up
        // under New and Del together.
        int column = 2;
        for (QPushButton* button : buttons)
            grid->addWidget(button, row, column++, 1, buttons.size() == 1 ? 2 : 1);
    };

    NameCmb = new QComboBox(this);
    NameCmb->setObjectName(QStringLiteral("NameCmb"));
    NameCmb->setEditable(true);
    // Typed text is a name of its own: it neither joins the list nor
    // completes to an entry.
    NameCmb->setInsertPolicy(QComboBox::NoInsert);
    NameCmb->setCompleter(nullptr);
    NameCmb->setMinimumWidth(220);
    NewBtn = addButton(QStringLiteral("NewBtn"), QStringLiteral("New"),
                       QStringLiteral("Click to add a new formula."));
    DelBtn = addButton(QStringLiteral("DelBtn"), QStringLiteral("Del"),
                       QStringLiteral("Click to delete current formula."));
    addRow(0, QStringLiteral("NameLbl"), QStringLiteral("&Name:"), NameHint, NameCmb, NameHint,
           {NewBtn, DelBtn});

    FormulaEdt = new QLineEdit(this);
    FormulaEdt->setObjectName(QStringLiteral("FormulaEdt"));
    FormulaEdt->setPlaceholderText(QStringLiteral("JavaScript"));
    // The box starts read-only; after that, refresh follows the calculator's flag, which New and
    // Edit turn off and choosing a name turns on.
    FormulaEdt->setReadOnly(true);
    EditBtn = addButton(QStringLiteral("EditBtn"), QStringLiteral("Edit"),
                        QStringLiteral("Click to edit current formula."));
    addRow(1, QStringLiteral("FormulaLbl"), QStringLiteral("&Formula:"), FormulaLabelHint, FormulaEdt,
           FormulaHint, {EditBtn});

    InputEdt = new QLineEdit(this);
    InputEdt->setObjectName(QStringLiteral("InputEdt"));
    PasteBtn = addButton(QStringLiteral("PasteBtn"), QStringLiteral("Paste"),
                         QStringLiteral("Click to paste input value from clipboard."));
    addRow(2, QStringLiteral("InputLbl"), QStringLiteral("&Input:"), InputHint, InputEdt, InputHint,
           {PasteBtn});

    ResultEdt = new QLineEdit(this);
    ResultEdt->setObjectName(QStringLiteral("ResultEdt"));
    ResultEdt->setReadOnly(true);
    CopyBtn = addButton(QStringLiteral("CopyBtn"), QStringLiteral("Copy"),
                        QStringLiteral("Click to copy result to clipboard."));
    addRow(3, QStringLiteral("ResultLbl"), QStringLiteral("&Result:"), ResultHint, ResultEdt, ResultHint,
           {CopyBtn});

    // activated comes only from a user's choice, so the setCurrentIndex calls in refresh do not
    // select a formula again.
    connect(NameCmb, &QComboBox::activated, this, &TQCalcFrm::NameCmbSelect);
    // editTextChanged, and the textChanged signals below, also fire for text set by code, which is
    // why their handlers ignore them while Filling is set.
    connect(NameCmb, &QComboBox::editTextChanged, this, &TQCalcFrm::NameCmbEdited);
    connect(NewBtn, &QPushButton::clicked, this, &TQCalcFrm::NewBtnClick);
    connect(DelBtn, &QPushButton::clicked, this, &TQCalcFrm::DelBtnClick);
    connect(EditBtn, &QPushButton::clicked, this, &TQCalcFrm::EditBtnClick);
    connect(FormulaEdt, &QLineEdit::textChanged, this, &TQCalcFrm::FormulaEdtChange);
    connect(InputEdt, &QLineEdit::textChanged, this, &TQCalcFrm::InputEdtChange);
    connect(PasteBtn, &QPushButton::clicked, this, &TQCalcFrm::PasteBtnClick);
    connect(CopyBtn, &QPushButton::clicked, this, &TQCalcFrm::CopyBtnClick);
    // Writes the formulas to the settings store each time the workspace emits settingsSaving.
    connect(&workspace, &Workspace::settingsSaving, this, &TQCalcFrm::FormDestroy);
    refresh();
}

void TQCalcFrm::FormDestroy() {
    QCalcStore::write(workspace().settingsStore(), Calc.formulas());
}

void TQCalcFrm::showEvent(QShowEvent* event) {
    ToolWindow::showEvent(event);
    // Over the main window rather than the middle of the screen.
    if (!Centred && CentreOn) {
        Centred = true;
        // The window's centre goes onto the other widget's frame centre: with that centre at (800,
        // 450) and rect().center() at (150, 60), the window moves to (650, 390).
        move(CentreOn->frameGeometry().center() - rect().center());
    }
}

void TQCalcFrm::refresh() {
    // Filling stays true for the rest of refresh and goes back to its former value on return.
    const QScopedValueRollback filling(Filling, true);
    const QStringList names = Calc.names();
    QStringList shown;
    for (int i = 0; i < NameCmb->count(); ++i)
        shown.append(NameCmb->itemText(i));
    // The list is rebuilt only when the names differ; index -1 undoes the first item, which adding
    // to an empty combo box makes current.
    if (shown != names) {
        NameCmb->clear();
        NameCmb->addItems(names);
        NameCmb->setCurrentIndex(-1);
    }
    if (Calc.selected() >= 0 && NameCmb->currentIndex() != Calc.selected())
        NameCmb->setCurrentIndex(Calc.selected());
    // Text is set only when it differs, because setting it clears the selection and moves the
    // cursor to the end while the user is typing.
    if (NameCmb->currentText() != Calc.nameText())
        NameCmb->setEditText(Calc.nameText());
    if (FormulaEdt->text() != Calc.formulaText())
        FormulaEdt->setText(Calc.formulaText());
    FormulaEdt->setReadOnly(Calc.formulaReadOnly());
    ResultEdt->setText(Calc.result());
}

void TQCalcFrm::NameCmbSelect(int index) {
    Calc.NameCmbSelect(index);
    refresh();
}

void TQCalcFrm::NameCmbEdited(const QString& text) {
    if (Filling)
        return;
    // No refresh here: the name box already shows what was typed, and the formula and result do
    // not change.
    Calc.nameEdited(text);
}

void TQCalcFrm::NewBtnClick() {
    Calc.NewBtnClick();
    refresh();
    // Focus goes to the name box so the new formula can be named at once.
    NameCmb->setFocus();
}

void TQCalcFrm::EditBtnClick() {
    Calc.EditBtnClick();
    refresh();
    FormulaEdt->setFocus();
    FormulaEdt->selectAll();
}

void TQCalcFrm::DelBtnClick() {
    // With nothing selected there is nothing to ask about or delete.
    if (Calc.selected() < 0)
        return;
    if (!MessageBoxPrompts(this).ask(DeleteQuestion))
        return;
    Calc.DelBtnClick();
    refresh();
}

void TQCalcFrm::FormulaEdtChange(const QString& text) {
    if (Filling)
        return;
    Calc.FormulaEdtChange(text);
    // When the first character went into an unselected formula, refresh shows the new entry in the
    // list, selected.
    refresh();
}

void TQCalcFrm::InputEdtChange(const QString& text) {
    if (Filling)
        return;
    Calc.InputEdtChange(text);
    refresh();
}

void TQCalcFrm::PasteBtnClick() {
    // Selecting all first makes the paste replace the whole input; the textChanged signal it
    // raises recalculates the result.
    InputEdt->selectAll();
    InputEdt->paste();
    InputEdt->deselect();
}

void TQCalcFrm::CopyBtnClick() {
    ResultEdt->selectAll();
    ResultEdt->copy();
    ResultEdt->deselect();
}
