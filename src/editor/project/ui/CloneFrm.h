#pragma once

#include "workspace/ui/ToolWindow.h"

class CopiesListModel;
class Project;
class QListView;
class QLineEdit;
class QPushButton;

// "Clone Project": the project copies, which one is active, and their names.
class Workspace;

class TCloneFrm : public ToolWindow {
    Q_OBJECT
public:
    TCloneFrm(Workspace& workspace, Project& project, QWidget* parent = nullptr);

    // Lines of the list: the copy names, the active one marked.
    void refreshList();

signals:
    // The active copy changed: the main window refreshes its panels.
    void activeCopyChanged();
    // A copy name changed: the main window updates its caption.
    void copyRenamed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CopiesLstClick();
    void CopyNameEdtChange(const QString& text);
    void CopyBtnClick();
    void DeleteBtnClick();
    void ActivateBtnClick();
    int currentRow() const;
    void setCurrentRow(int row);
    // Selects the row and shows its name.
    void selectRow(int row);

    Project& Proj;
    CopiesListModel* Copies;
    QListView* CopiesLst;
    QLineEdit* CopyNameEdt;
    QPushButton* CopyBtn;
    QPushButton* DeleteBtn;
    QPushButton* ActivateBtn;
    bool ItemChanging = false;
};
