#include "editor/ui/MainFrm.h"

#include "editor/Project.h"
#include "editor/ui/AboutFrm.h"
#include "editor/ui/CloneFrm.h"
#include "editor/ui/LowEEFrm.h"
#include "editor/ui/OptionsFrm.h"

#include <QAction>
#include <QMenuBar>
#include <QStatusBar>

TMainFrm::TMainFrm(Project& project, QWidget* parent)
    : QMainWindow(parent)
    , project_(project)
    , Names(project)
{
    setObjectName(QStringLiteral("MainFrm"));
    resize(1000, 700);
    statusBar()->showMessage(QStringLiteral("Ready"));
    CloneFrm = new TCloneFrm(project_, this);
    LowEEFrm = new TLowEEFrm(this);
    AboutFrm = new TAboutFrm(this);
    OptionsFrm = new TOptionsFrm(this);
    createMenus();
    connect(CloneFrm, &TCloneFrm::copyRenamed, this, &TMainFrm::UpdateMainFormCaption);
    connect(&project_, &Project::modifiedChanged, this, &TMainFrm::UpdateMainFormCaption);
    UpdateMainFormCaption();
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::createMenus()
{
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    QAction* copies = tools->addAction(QStringLiteral("Project &Copies..."));
    copies->setObjectName(QStringLiteral("CopiesAct"));
    connect(copies, &QAction::triggered, CloneFrm, &QDialog::exec);

    QMenu* projectMenu = menuBar()->addMenu(QStringLiteral("&Project"));
    QAction* options = projectMenu->addAction(QStringLiteral("Project &Options..."));
    options->setObjectName(QStringLiteral("OptionsAct"));
    options->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(options, &QAction::triggered, this, &TMainFrm::OptionsLblClick);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* info = help->addAction(QStringLiteral("&About..."));
    info->setObjectName(QStringLiteral("InfoAct"));
    info->setShortcut(QKeySequence(Qt::Key_F1));
    connect(info, &QAction::triggered, this, &TMainFrm::InfoLblClick);
}

ChainCompileResult TMainFrm::EventsLst2EEPROM()
{
    return compileAllWithWarning(project_, Names, *LowEEFrm);
}

QString TMainFrm::CommandToText(quint8 group, quint8 subgroup, quint8 device, quint8 code, bool full) const
{
    return CommandNames(project_, Names, namesOptions).CommandToText(group, subgroup, device, code, full);
}

QString TMainFrm::AddressToText(quint8 group, quint8 subgroup, quint8 device) const
{
    return CommandNames(project_, Names, namesOptions).AddressToText(group, subgroup, device);
}

void TMainFrm::setRightToLeftNames(bool on)
{
    namesOptions.rightToLeft = on;
    LowEEFrm->setReadingDirection(on ? Qt::RightToLeft : Qt::LeftToRight);
}

void TMainFrm::InfoLblClick()
{
    AboutFrm->exec();
}

void TMainFrm::OptionsLblClick()
{
    OptionsFrm->ProjMem = project_.ProjMem;
    if (OptionsFrm->exec() != QDialog::Accepted)
        return;
    project_.ProjMem = OptionsFrm->ProjMem;
    project_.MarkAsModified();
}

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
