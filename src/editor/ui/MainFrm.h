#pragma once

#include "editor/ObjectCommands.h"
#include "editor/ui/MessageBoxPrompts.h"

#include <QMainWindow>

class LibraryPanel;
class ObjectTreePanel;
class Project;
class TCloneFrm;

// The main window: the object tree, the panels of the selected node, and the
// commands of the project.
class TMainFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainFrm(Project& project, QWidget* parent = nullptr);
    ~TMainFrm() override;

    Project& project() { return project_; }
    TCloneFrm* cloneFrm() const { return CloneFrm; }
    LibraryPanel* libraryPanel() const { return LibraryPnl; }
    ObjectTreePanel* objectTreePanel() const { return ObjectsPnl; }
    ObjectCommands& objectCommands() { return ObjectCmds; }

    void UpdateMainFormCaption();

private:
    void createMenus();
    void createPanels();

    Project& project_;
    MessageBoxPrompts Prompts{this};
    ObjectCommands ObjectCmds{project_, Prompts};
    TCloneFrm* CloneFrm = nullptr;
    LibraryPanel* LibraryPnl = nullptr;
    ObjectTreePanel* ObjectsPnl = nullptr;
};
