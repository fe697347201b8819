#pragma once

#include "widgets/MessageBoxPrompts.h"
#include "workspace/ui/ToolWindow.h"

class BasicInfoTab;
class CreateButtonsTab;
class DefinitionsTab;
class EditorPrompts;
class HardwareTab;
class QStringListModel;
class QTabWidget;
class RawScriptTab;
class UiMaker;

// "Riza Vavazuz User Interface Maker Tool": the user-interface maker's
// window over the workspace's maker, with its five tabs. Its device choices
// are a snapshot of the project's devices taken each time it is shown.
class TFCUIFrm : public ToolWindow {
    Q_OBJECT
public:
    explicit TFCUIFrm(Workspace& workspace, QWidget* parent = nullptr);

    // Tests answer the warnings; the window shows message boxes otherwise.
    void setPrompts(EditorPrompts& prompts);

    QTabWidget* pages() const { return PageControl; }
    QWidget* defineTab() const;
    QWidget* buttonTab() const;
    RawScriptTab* rawTab() const { return RawTab; }
    // The device choice list as every device choice of the window shows it.
    QStringListModel& deviceChoices() const { return *Choices; }

signals:
    // The device choice list was made again; no device choice has an entry
    // chosen now.
    void deviceChoicesChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void pageShown(int index);

    UiMaker& Maker;
    MessageBoxPrompts Boxes{this};
    EditorPrompts* Prompts = &Boxes;
    QStringListModel* Choices;
    QTabWidget* PageControl;
    DefinitionsTab* DefineTab;
    CreateButtonsTab* ButtonTab;
    BasicInfoTab* BasicTab;
    HardwareTab* HardTab;
    RawScriptTab* RawTab;
    QWidget* ShownPage = nullptr; // the page shown last, to know which one is left
};
