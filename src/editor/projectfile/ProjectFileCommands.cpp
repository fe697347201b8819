/*
 * Carries out New, Open, Save and the recent-file commands on a Project, with every question and
 * dialog going through ProjectFilePrompts. Reads and writes run inside a Work scope that pairs
 * workStarted with workEnded, and the tree is rebuilt inside a QuietTree scope. AskSaveChanges
 * guards every command that discards the project. readProject resets the project before reading
 * and again on any failure, so a failed open always leaves a new project. Window-specific steps
 * come through the resetWindowParts and compileEvents hooks, which may be unset.
 */
#include "editor/projectfile/ProjectFileCommands.h"

#include "editor/names/TreeNameSource.h"
#include "editor/project/DeviceFactory.h"
#include "editor/project/Project.h"
#include "editor/projectfile/ProjectDocument.h"
#include "editor/projectfile/ProjectFileIo.h"
#include "editor/projectfile/ProjectFileNames.h"
#include "editor/projectfile/ProjectTreeRecords.h"
#include "editor/settings/AppSettings.h"
#include "editor/tree/ObjectCommands.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// The views learn of a rebuilt tree once, by a reset, instead of node by
// node, which would make opening a large project slow.
class QuietTree {
public:
    explicit QuietTree(ObjectTree& tree)
        : Tree(tree) {
        // The reset notices are sent while signals are unblocked; sent during the block, they
        // would be swallowed.
        emit Tree.aboutToBeReset();
        Tree.blockSignals(true);
    }
    // The destructor unblocks and sends wasReset on every way out of the scope.
    ~QuietTree() {
        Tree.blockSignals(false);
        emit Tree.wasReset();
    }
    QuietTree(const QuietTree&) = delete;
    QuietTree& operator=(const QuietTree&) = delete;

private:
    ObjectTree& Tree;
};

// The window shows that it is busy for as long as a file is read or written,
// also when that fails.
class Work {
public:
    explicit Work(ProjectFilePrompts& prompts)
        : Prompts(prompts) {
        Prompts.workStarted();
    }
    // workEnded matches workStarted on every path out of the scope, the failing ones included.
    ~Work() { Prompts.workEnded(); }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

private:
    ProjectFilePrompts& Prompts;
};

} // namespace

ProjectFileCommands::ProjectFileCommands(Project& project, AppSettings& settings, ProjectFilePrompts& prompts,
                                         QObject* parent)
    : QObject(parent)
    , Proj(project)
    , Settings(settings)
    , Prompts(&prompts) {}

bool ProjectFileCommands::AskSaveChanges() {
    if (!Proj.isModified())
        return true;
    // On Yes the result of the save decides: a cancelled or failed save keeps the project and
    // returns false.
    switch (Prompts->askYesNoCancel(saveChangesQuestion(Proj.fileName()))) {
    case ProjectFilePrompts::Answer::Yes:
        return SaveProject(false);
    case ProjectFilePrompts::Answer::No:
        return true;
    case ProjectFilePrompts::Answer::Cancel:
        break;
    }
    return false;
}

bool ProjectFileCommands::NewProject(bool ask) {
    if (ask && !AskSaveChanges())
        return false;
    // The signal comes after the reset, so the caption shows the new, unnamed project.
    resetProject();
    emit projectFileChanged();
    return true;
}

void ProjectFileCommands::resetProject() {
    Proj.clear();
    Proj.setMemo(newProjectMemo(QDateTime::currentDateTime()));
    // The hook may be unset, as it is when no window is attached.
    if (resetWindowParts)
        resetWindowParts();
    // This is cleared last, so the new project starts unmodified whatever the memo or the window
    // parts changed.
    Proj.clearModified();
}

QStringList ProjectFileCommands::libraryNames() const {
    QStringList names;
    // The captions come in the library list's order.
    for (const LibraryEntry& entry : Proj.library().entries())
        names.append(entry.Caption);
    return names;
}

bool ProjectFileCommands::SaveProject(bool saveAs) {
    QString name = Proj.fileName();
    QString seed;
    // Save As moves the current name into the seed and empties name, so the dialog always opens.
    // For example, "a.ovp" becomes the seed and name becomes "".
    if (saveAs)
        seed = std::exchange(name, QString());
    if (name.isEmpty())
        name = Prompts->chooseSaveFile(seed);
    // A cancelled dialog returns false with the project unchanged.
    if (name.isEmpty())
        return false;

    bool saved = false;
    {
        const Work busy(*Prompts);
        Proj.setFileName(name);
        // The images take the event lists first; a list that cannot be
        // compiled fails the save like a write error, with nothing changed.
        const ChainCompileResult compiled =
            compileEvents ? compileEvents()
                          : EventsLst2EEPROM(Proj, TreeNameSource(Proj, TreeNameSource::Texts::Shown));
        if (compiled.ok()) {
            // The records are held in this vector, and the view written below spans it, so it must
            // live until saveProjectTo returns.
            const std::vector<ProjectTreeRecord> tree = collectTreeRecords(Proj);
            saved = saveProjectTo(Proj, Settings, name,
                                  collectProjectFile(Proj, libraryNames(), tree, Proj.memo()));
        }
    }
    // A failed compile and a failed write both end here. busy has already ended, so the error
    // shows after workEnded.
    if (!saved) {
        Proj.MarkAsModified();
        Prompts->error(ProjectFileText::CouldNotSave);
        return false;
    }
    // saveProjectTo has added the file to the recent list, which is why that signal is sent.
    emit recentListChanged();
    emit projectFileChanged();
    return true;
}

bool ProjectFileCommands::OpenLblClick() {
    // The dialog comes before the question.
    const QString fileName = Prompts->chooseOpenFile();
    if (fileName.isEmpty() || !AskSaveChanges())
        return false;
    return readProject(fileName);
}

bool ProjectFileCommands::openFile(const QString& fileName) {
    if (!AskSaveChanges())
        return false;
    return readProject(fileName);
}

bool ProjectFileCommands::readProject(const QString& fileName) {
    ProjectFileReadResult read;
    bool built = false;
    {
        const Work busy(*Prompts);
        // The file is read into an empty project.
        resetProject();
        // Library types join the library as the add-device dialog adds them;
        // one that cannot be loaded gives its own message, and the devices of
        // that type then fail the open.
        QStringList failedTypes;
        ObjectCommands library(Proj, *Prompts);
        ProjectFileHooks hooks = definitionHooks(Proj.store(), failedTypes);
        // This replaces the loader from definitionHooks; shapeOf still comes from it.
        hooks.addLibraryType = [&library](const QString& type) {
            library.addToLibrary(type);
        };
        read = readProjectFile(fileName, hooks);
        if (read.status == ProjectFileReadResult::Status::Ok) {
            // The scope covers applying and rebuilding. Its destructor sends wasReset when the
            // if-block ends, before events are decoded.
            const QuietTree quiet(Proj.tree());
            applyProjectFile(Proj, read.data);
            DeviceFactory factory(Proj, Prompts);
            // The records are moved in, so the rebuild can free them as it goes.
            built = rebuildTree(Proj, std::move(read.data.Tree), factory, read.data.TreeTexts);
        }
        if (built) {
            decodeAllDeviceEvents(Proj);
            Proj.setMemo(read.data.ProjMem);
            // The file name, the clean flag and the recent entry are set only after a complete
            // build.
            Proj.setFileName(fileName);
            Proj.clearModified();
            AddToRecent(Settings.RecentList, fileName);
        } else {
            // Nothing of a file that could not be read whole stays.
            resetProject();
        }
    }
    if (!built) {
        // A file that was read but could not be built gets the generic message; any read failure
        // gets the reader's own message.
        const QString message =
            read.status == ProjectFileReadResult::Status::Ok ? ProjectFileText::CouldNotOpen : read.message();
        // Emitted on failure too, because the project is now a new one.
        emit projectFileChanged();
        Prompts->error(message);
        return false;
    }
    emit recentListChanged();
    emit projectFileChanged();
    return true;
}

bool ProjectFileCommands::openRecent(int index) {
    QStringList& recent = Settings.RecentList;
    // An index out of range, or an empty entry, returns false without asking anything.
    if (index < 0 || index >= recent.size() || recent[index].isEmpty())
        return false;
    const QString fileName = recent[index];
    // An existing file goes through openFile and its save question; a missing one leads to the
    // offer to remove it.
    if (QFileInfo(fileName).isFile())
        return openFile(fileName);
    if (Prompts->ask(missingRecentQuestion(fileName))) {
        recent.removeAt(index);
        emit recentListChanged();
    }
    return false;
}

QString ProjectFileCommands::commandLineProject(const QStringList& arguments) {
    // arguments[0] is the program, so only arguments[1] is looked at.
    if (arguments.size() < 2)
        return {};
    const QFileInfo file(arguments[1]);
    // suffix() is the last extension, compared in upper case, so "plant.Ovp" matches; a folder
    // named "x.ovp" fails isFile.
    if (file.suffix().toUpper() != QStringLiteral("OVP") || !file.isFile())
        return {};
    return file.absoluteFilePath();
}
