#pragma once

#include "editor/calculator/QuickCalculator.h"
#include "workspace/ui/ToolWindow.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;

// The quick calculator (`TQCalcFrm`): a named formula, the input typed or
// pasted, and the result evaluated at every change by the workspace's script
// host. A modeless tool with its own taskbar entry; closing hides it. Its
// formulas are read from the settings store when it is made and written
// back when the program's settings are saved at exit.
class TQCalcFrm : public ToolWindow {
    Q_OBJECT
public:
    // Made without a parent, as every modeless tool is; it is centred on
    // `centreOn` (the main window) when first shown.
    explicit TQCalcFrm(Workspace& workspace, QWidget* centreOn = nullptr);

    const QuickCalculator& calculator() const { return Calc; }
    // `TQCalcFrm.FormDestroy`: the formulas into the settings store.
    void FormDestroy();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows the calculator's state in the controls; their change handlers
    // do nothing meanwhile.
    void refresh();
    void NameCmbSelect(int index);
    void NameCmbEdited(const QString& text);
    void NewBtnClick();
    void EditBtnClick();
    void DelBtnClick();
    void FormulaEdtChange(const QString& text);
    void InputEdtChange(const QString& text);
    void PasteBtnClick();
    void CopyBtnClick();

    QuickCalculator Calc;
    QPointer<QWidget> CentreOn;
    bool Centred = false;
    bool Filling = false;
    QComboBox* NameCmb = nullptr;
    QLineEdit* FormulaEdt = nullptr;
    QLineEdit* InputEdt = nullptr;
    QLineEdit* ResultEdt = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* DelBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* PasteBtn = nullptr;
    QPushButton* CopyBtn = nullptr;
};
