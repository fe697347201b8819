#pragma once

#include "editor/chains/EventChain.h"
#include "editor/projectfile/ProjectFilePrompts.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class Project;
struct AppSettings;

// New, Open, Save and Save As on the project, with the save question that
// guards everything that discards it and the list of recent projects. The
// windows' own parts come in through hooks, so every rule here runs without
// a screen.
class ProjectFileCommands : public QObject {
    Q_OBJECT
public:
    // The settings give the backup choice and hold the recent list.
    ProjectFileCommands(Project& project, AppSettings& settings, ProjectFilePrompts& prompts,
                        QObject* parent = nullptr);

    void setPrompts(ProjectFilePrompts& prompts) { Prompts = &prompts; }
    ProjectFilePrompts& prompts() const { return *Prompts; }

    // Window parts that a new project empties (the selection, the generated
    // property controls, the description) and the reset of the
    // user-interface maker.
    std::function<void()> resetWindowParts;
    // Compiles every device's event lists into its image before a save; a
    // window shows the commands that did not fit. The default compiles with
    // the tree's names and shows nothing.
    std::function<ChainCompileResult()> compileEvents;

    // The save question; true when the project may be discarded.
    bool AskSaveChanges();
    // New: asks first unless `ask` is off; false when the user kept the project.
    bool NewProject(bool ask = true);
    // Save (or Save As, which always asks for a name). True when written.
    bool SaveProject(bool saveAs);
    // Open through the open dialog: the dialog, then the save question.
    bool OpenLblClick();
    // Open a known file, after the save question (recent menu, command line).
    bool openFile(const QString& fileName);
    // The recent entry `index`: opened when the file exists, else the offer
    // to drop it from the list.
    bool openRecent(int index);

    // The project that the command line names: the first argument after the
    // program when its extension is ovp in any letter case and the file
    // exists, as an absolute path; else empty.
    static QString commandLineProject(const QStringList& arguments);

signals:
    // The file name, the active copy or the project as a whole changed: the
    // caption follows.
    void projectFileChanged();
    void recentListChanged();

private:
    void resetProject();
    // Reads and builds the whole project; on any failure the message is
    // shown and the project is a new one.
    bool readProject(const QString& fileName);
    QStringList libraryNames() const;

    Project& Proj;
    AppSettings& Settings;
    ProjectFilePrompts* Prompts;
};
