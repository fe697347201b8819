#include "editor/ui/MainFrm.h"

#include "editor/Project.h"
#include "editor/ui/CloneFrm.h"
#include "editor/ui/LibraryPanel.h"
#include "editor/ui/ObjectTreePanel.h"

#include <QAction>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

TMainFrm::TMainFrm(Project& project, QWidget* parent)
    : QMainWindow(parent)
    , project_(project) {
    setObjectName(QStringLiteral("MainFrm"));
    resize(1000, 700);
    statusBar()->showMessage(QStringLiteral("Ready"));
    CloneFrm = new TCloneFrm(project_, this);
    createPanels();
    createMenus();
    connect(CloneFrm, &TCloneFrm::copyRenamed, this, &TMainFrm::UpdateMainFormCaption);
    connect(&project_, &Project::modifiedChanged, this, &TMainFrm::UpdateMainFormCaption);
    UpdateMainFormCaption();
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::createPanels() {
    // The left column: library above the object tree. The right-hand panels
    // join the splitter as they are built.
    auto* left = new QWidget(this);
    LibraryPnl = new LibraryPanel(project_, ObjectCmds, left);
    ObjectsPnl = new ObjectTreePanel(project_, ObjectCmds, *LibraryPnl, left);
    auto* column = new QVBoxLayout(left);
    column->addWidget(LibraryPnl, 1);
    column->addWidget(ObjectsPnl, 3);
    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("SplitterPnl"));
    splitter->addWidget(left);
    splitter->addWidget(new QWidget(splitter));
    splitter->setSizes({283, 700});
    setCentralWidget(splitter);
    connect(ObjectsPnl, &ObjectTreePanel::selectionChanged, this, [this](NodeId node) {
        const QString address = project_.tree().dottedAddress(node);
        statusBar()->showMessage(address.isEmpty() ? QStringLiteral("Ready")
                                                   : QStringLiteral("Address: ") + address);
    });
}

void TMainFrm::createMenus() {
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
