#pragma once

#include <QMainWindow>

class Project;
class TAddFrm;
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
    TAddFrm* addFrm() const { return AddFrm; }

    void UpdateMainFormCaption();

private:
    void createMenus();

    Project& project_;
    TCloneFrm* CloneFrm = nullptr;
    TAddFrm* AddFrm = nullptr;
};
