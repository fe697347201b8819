/*
 * Builds the main window around one project: the copies and settings dialogs, a Tools menu that
 * opens them modally, and a title that follows the project's active copy and its modified flag.
 */
#include "editor/ui/MainFrm.h"

#include "editor/Project.h"
#include "editor/ui/CloneFrm.h"
#include "editor/ui/SettingsFrm.h"

#include <QAction>
#include <QMenuBar>
#include <QStatusBar>

TMainFrm::TMainFrm(Project& project, QWidget* parent)
    : QMainWindow(parent)
    , project_(project)
{
    setObjectName(QStringLiteral("MainFrm"));
    resize(1000, 700);
    statusBar()->showMessage(QStringLiteral("Ready"));
    CloneFrm = new TCloneFrm(project_, this);
    SettingsFrm = new TSettingsFrm(project_.Settings, this);
    // Runs after both dialogs exist, because the menu actions are connected straight to them.
    createMenus();
    connect(CloneFrm, &TCloneFrm::copyRenamed, this, &TMainFrm::UpdateMainFormCaption);
    connect(&project_, &Project::modifiedChanged, this, &TMainFrm::UpdateMainFormCaption);
    // The connections fire only on later changes, so the first title is set here.
    UpdateMainFormCaption();
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::createMenus()
{
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    QAction* copies = tools->addAction(QStringLiteral("Project &Copies..."));
    copies->setObjectName(QStringLiteral("CopiesAct"));
    connect(copies, &QAction::triggered, CloneFrm, &QDialog::exec);
    QAction* settings = tools->addAction(QStringLiteral("&Settings..."));
    settings->setObjectName(QStringLiteral("SettingsAct"));
    settings->setShortcut(Qt::Key_F2);
    settings->setToolTip(QStringLiteral("Program Settings (F2)"));
    settings->setStatusTip(QStringLiteral("Displays Ovira settings dialog."));
    connect(settings, &QAction::triggered, SettingsFrm, &QDialog::exec);
}

// The title is the program name, then " - " and the active copy's name when any copy exists, then
// " *" while modified; with one copy "Main" and unsaved changes it ends in " - Main *".
void TMainFrm::UpdateMainFormCaption()
{
    const auto& copies = project_.copies();
    QString caption = QStringLiteral("Ovira");
    if (copies.count() > 0)
        caption += QStringLiteral(" - ") + copies.active().Name;
    if (project_.isModified())
        caption += QStringLiteral(" *");
    setWindowTitle(caption);
}
