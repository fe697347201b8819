#pragma once

#include <QWidget>

class BoundedTextEdit;
class QLabel;
class QPushButton;
class RawExportPanel;
class ToolWindow;
class UiMaker;

// The "Raw Script" tab: the raw script as editable text, the commands that
// move, delete and separate its lines, and a preview of the caret's button.
// Below them, the export controls.
class RawScriptTab : public QWidget {
    Q_OBJECT
public:
    RawScriptTab(UiMaker& maker, ToolWindow& window, QWidget* parent = nullptr);

    RawExportPanel* exportPanel() const { return RawExportPnl; }
    // Shows the project's raw script; the caret stays on its line.
    void showScript();
    void UpdateRawButtons();

signals:
    // An edit was not taken: the raw script would have grown past its bound.
    void tooLong();

private:
    void RawMemChange();
    void runCommand(int command);
    int caretLine() const;
    void placeCaret(int line, int column);

    UiMaker& Maker;
    BoundedTextEdit* RawMem;
    QPushButton* RawUpBtn;
    QPushButton* RawDownBtn;
    QPushButton* RawDelBtn;
    QPushButton* RawPageBtn;
    QLabel* RawIconImg;
    QLabel* RawTitleLbl;
    RawExportPanel* RawExportPnl;
    bool Showing = false; // the editor is being filled from the project
    bool Storing = false; // the editor's text is being stored in the project
};
