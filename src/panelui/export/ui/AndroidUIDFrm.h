#pragma once

#include "workspace/ui/ToolWindow.h"

class QPlainTextEdit;
class QPushButton;

// "UID Preparation Tool for Android Interface": the user pastes button lines
// of an existing user-interface data file, and the tool joins each button's
// get-state command to its menu commands and copies the result to the
// clipboard. It keeps only its text between uses.
class TAndroidUIDFrm : public ToolWindow {
    Q_OBJECT
public:
    explicit TAndroidUIDFrm(Workspace& workspace, QWidget* parent = nullptr);

private:
    void MakeBtnClick();

    QPlainTextEdit* UIDMem;
    QPushButton* MakeBtn;
};
