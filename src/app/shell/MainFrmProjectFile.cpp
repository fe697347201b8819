// The main window's project file commands: the New, Open, Save and Save As
// buttons, the recent menu, the close question and the start-up open.
#include "app/shell/MainFrm.h"

#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileNames.h"
#include "editor/settings/AppSettings.h"
#include "widgets/GlyphLabel.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QPlainTextEdit>

// Connects the main window to FileCmds, the project file commands. It gives FileCmds two
// callbacks: one compiles the event chains and one clears the property description memo. It sends
// the file-changed and recent-list-changed signals on to the caption and the recent menu, and ties
// the New, Open, Save and Save As labels to their commands. It builds the recent items once and
// registers them in Actions by object name, so UpdateRecentMenu can look them up later; this
// function must run before UpdateRecentMenu. At start-up a new project comes first and then any
// project named on the command line; closing asks about unsaved changes and can be refused.
void TMainFrm::connectProjectFile() {
    FileCmds.compileEvents = [this] {
        return Space.compileChains();
    };
    FileCmds.resetWindowParts = [this] {
        ProperyDescMem->clear();
    };
    connect(&FileCmds, &ProjectFileCommands::projectFileChanged, this, &TMainFrm::UpdateMainFormCaption);
    connect(&FileCmds, &ProjectFileCommands::recentListChanged, this, &TMainFrm::UpdateRecentMenu);

    connect(glyph("NewLbl"), &GlyphLabel::clicked, this, [this] { FileCmds.NewProject(); });
    connect(glyph("OpenLbl"), &GlyphLabel::clicked, this, [this] { FileCmds.OpenLblClick(); });
    connect(glyph("SaveLbl"), &GlyphLabel::clicked, this, [this] { FileCmds.SaveProject(false); });
    connect(glyph("SaveAsLbl"), &GlyphLabel::clicked, this, [this] { FileCmds.SaveProject(true); });

    for (int i = 0; i < AppSettings::MaxRecent; ++i) {
        QAction* item = RecentPMn->addAction(QString());
        item->setObjectName(QStringLiteral("RecentMnI%1").arg(i));
        item->setVisible(false);
        Actions.insert(item->objectName(), item);
        // The lambda captures the slot index, not a file name, so a click opens whatever the
        // recent list holds at that slot when it is clicked.
        connect(item, &QAction::triggered, this, [this, i] { FileCmds.openRecent(i); });
        connect(item, &QAction::hovered, this, [this, item] { showHint(item->statusTip()); });
    }
    // Fills the new items from the current settings right away, so the menu is right before any
    // change to the recent list.
    UpdateRecentMenu();
}

void TMainFrm::UpdateRecentMenu() {
    const QStringList& recent = Space.settings().RecentList;
    for (int i = 0; i < AppSettings::MaxRecent; ++i) {
        QAction* item = action(QStringLiteral("RecentMnI%1").arg(i));
        // QStringList::value gives an empty string past the end of the list, so with three recent
        // files, items 3 and up get an empty name and are hidden.
        const QString file = recent.value(i);
        item->setVisible(!file.isEmpty());
        item->setText(shortProjectName(file));
        item->setStatusTip(QStringLiteral("Opens ") + file);
        item->setToolTip(item->statusTip());
    }
}

void TMainFrm::BeforeAppRun(const QStringList& arguments) {
    // Setting up a new project first means the window has a project even when the arguments name
    // none.
    FileCmds.NewProject();
    const QString fileName = ProjectFileCommands::commandLineProject(arguments);
    if (!fileName.isEmpty())
        FileCmds.openFile(fileName);
}

void TMainFrm::closeEvent(QCloseEvent* event) {
    // A false answer keeps the window open: ignoring the event cancels the close, and the owned
    // windows stay as they are.
    if (!FileCmds.AskSaveChanges()) {
        event->ignore();
        return;
    }
    // The tools close with this window (a connected monitor disconnects),
    // so nothing keeps the program running.
    closeOwnedWindows();
    event->accept();
}
