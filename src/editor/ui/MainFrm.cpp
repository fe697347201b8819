#include "editor/ui/MainFrm.h"

#include "editor/Project.h"
#include "editor/ui/AddFrm.h"
#include "editor/ui/CloneFrm.h"

#include <QAction>
#include <QMenuBar>
#include <QStatusBar>

TMainFrm::TMainFrm(Project& project, QWidget* parent)
    : QMainWindow(parent)
    , project_(project) {
    setObjectName(QStringLiteral("MainFrm"));
    resize(1000, 700);
    statusBar()->showMessage(QStringLiteral("Ready"));
    AddFrm = new TAddFrm(project_.store().devicesDir(), this);
    CloneFrm = new TCloneFrm(project_, this);
    createMenus();
    connect(CloneFrm, &TCloneFrm::copyRenamed, this, &TMainFrm::UpdateMainFormCaption);
    connect(&project_, &Project::modifiedChanged, this, &TMainFrm::UpdateMainFormCaption);
    UpdateMainFormCaption();
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::createMenus() {
    // The chosen type reaches the library through TAddFrm::devicesChosen.
    QMenu* library = menuBar()->addMenu(QStringLiteral("&Library"));
    QAction* add = library->addAction(QStringLiteral("&Add Device..."));
    add->setObjectName(QStringLiteral("AddAct"));
    add->setShortcut(Qt::Key_Insert);
    connect(add, &QAction::triggered, AddFrm, &TAddFrm::chooseDevices);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    QAction* copies = tools->addAction(QStringLiteral("Project &Copies..."));
    copies->setObjectName(QStringLiteral("CopiesAct"));
    connect(copies, &QAction::triggered, CloneFrm, &QDialog::exec);
}

void TMainFrm::UpdateMainFormCaption() {
    const auto& copies = project_.copies();
    QString caption = QStringLiteral("Ovira");
    if (copies.count() > 0)
        caption += QStringLiteral(" - ") + copies.active().Name;
    if (project_.isModified())
        caption += QStringLiteral(" *");
    setWindowTitle(caption);
}
