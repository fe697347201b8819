#pragma once

#include <QWidget>

class EditorPrompts;
class QPlainTextEdit;
class QPushButton;
class ToolWindow;
class UiMaker;

// The "Definitions" tab: the button-type definitions as editable text, read
// from and written to the default definitions file or a file the user
// picks. Every edit goes into the maker's definitions at once; a file that
// cannot be read or written leaves them as they are.
class DefinitionsTab : public QWidget {
    Q_OBJECT
public:
    DefinitionsTab(UiMaker& maker, ToolWindow& window, EditorPrompts& prompts, QWidget* parent = nullptr);

    void setPrompts(EditorPrompts& prompts) { Prompts = &prompts; }

private:
    void showDefinitions();
    void DefineMemChange();
    void LoadDefaultDefBtnClick();
    void SaveDefaultDefBtnClick();
    void LoadDefBtnClick();
    void SaveDefBtnClick();
    void report(const QString& error);

    UiMaker& Maker;
    EditorPrompts* Prompts;
    QPlainTextEdit* DefineMem;
    QPushButton* LoadDefaultDefBtn;
    QPushButton* SaveDefaultDefBtn;
    QPushButton* LoadDefBtn;
    QPushButton* SaveDefBtn;
    bool Showing = false; // the editor is being filled from the definitions
};
