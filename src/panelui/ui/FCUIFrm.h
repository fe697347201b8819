#pragma once

#include "editor/mainwindow/ui/MessageBoxPrompts.h"
#include "workspace/ui/ToolWindow.h"

class BasicInfoTab;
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
    // The tabs that the button types and the export fill in.
    QWidget* defineTab() const { return DefineTab; }
    QWidget* buttonTab() const { return ButtonTab; }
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

    UiMaker& maker_;
    MessageBoxPrompts Boxes{this};
    EditorPrompts* prompts_ = &Boxes;
    QStringListModel* Choices;
    QTabWidget* PageControl;
    QWidget* DefineTab;
    QWidget* ButtonTab;
    BasicInfoTab* BasicTab;
    HardwareTab* HardTab;
    RawScriptTab* RawTab;
};
