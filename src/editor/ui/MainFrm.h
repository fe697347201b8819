#pragma once

#include <QMainWindow>

class Project;
class TCloneFrm;
class TSettingsFrm;

// The main window: the object tree, the panels of the selected node, and the
// commands of the project.
class TMainFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainFrm(Project& project, QWidget* parent = nullptr);
    ~TMainFrm() override;

    Project& project() { return project_; }
    TCloneFrm* cloneFrm() const { return CloneFrm; }
    TSettingsFrm* settingsFrm() const { return SettingsFrm; }

    void UpdateMainFormCaption();

private:
    void createMenus();

    Project& project_;
    TCloneFrm* CloneFrm = nullptr;
    TSettingsFrm* SettingsFrm = nullptr;
};
