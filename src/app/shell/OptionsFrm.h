#pragma once

#include "workspace/ui/ToolWindow.h"

class BoundedTextEdit;
class QLabel;
class QPushButton;

// "Project Options": edits the project memo. The caller hands the memo in
// through ProjMem and takes it back when the dialog closes with OK.
class Workspace;

class TOptionsFrm : public ToolWindow {
    Q_OBJECT
public:
    explicit TOptionsFrm(Workspace& workspace, QWidget* parent = nullptr);

    // The memo being edited, with the CR LF line breaks that the project file
    // and the report keep.
    QString ProjMem;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OkBtnClick();

    QLabel* MemoLbl;
    BoundedTextEdit* MemoMem;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};
