#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class ToolWindow;
class UiMaker;

// The "Raw Script" tab: the raw script as editable text, the commands that
// move, delete and separate its lines, and a preview of the caret's button.
// The export controls of the tab go into exportPanel().
class RawScriptTab : public QWidget {
    Q_OBJECT
public:
    RawScriptTab(UiMaker& maker, ToolWindow& window, QWidget* parent = nullptr);

    QWidget* exportPanel() const { return RawExportPnl; }
    // Shows the project's raw script; the caret stays on its line.
    void showScript();
    void UpdateRawButtons();

private:
    void RawMemChange();
    void runCommand(int command);
    int caretLine() const;
    void placeCaret(int line, int column);

    UiMaker& maker_;
    QPlainTextEdit* RawMem;
    QPushButton* RawUpBtn;
    QPushButton* RawDownBtn;
    QPushButton* RawDelBtn;
    QPushButton* RawPageBtn;
    QLabel* RawIconImg;
    QLabel* RawTitleLbl;
    QWidget* RawExportPnl;
    bool Showing = false; // the editor is being filled from the project
};
