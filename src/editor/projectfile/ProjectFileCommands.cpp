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
        : tree_(tree) {
        emit tree_.aboutToBeReset();
        tree_.blockSignals(true);
    }
    ~QuietTree() {
        tree_.blockSignals(false);
        emit tree_.wasReset();
    }
    QuietTree(const QuietTree&) = delete;
    QuietTree& operator=(const QuietTree&) = delete;

private:
    ObjectTree& tree_;
};

// The window shows that it is busy for as long as a file is read or written,
// also when that fails.
class Work {
public:
    explicit Work(ProjectFilePrompts& prompts)
        : prompts_(prompts) {
        prompts_.workStarted();
    }
    ~Work() { prompts_.workEnded(); }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

private:
    ProjectFilePrompts& prompts_;
};

} // namespace

ProjectFileCommands::ProjectFileCommands(Project& project, AppSettings& settings, ProjectFilePrompts& prompts,
                                         QObject* parent)
    : QObject(parent)
    , project_(project)
    , settings_(settings)
    , prompts_(&prompts) {}

bool ProjectFileCommands::AskSaveChanges() {
    if (!project_.isModified())
        return true;
    switch (prompts_->askYesNoCancel(saveChangesQuestion(project_.fileName()))) {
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
    resetProject();
    emit projectFileChanged();
    return true;
}

void ProjectFileCommands::resetProject() {
    project_.clear();
    project_.setMemo(newProjectMemo(QDateTime::currentDateTime()));
    if (resetWindowParts)
        resetWindowParts();
    project_.clearModified();
}

QStringList ProjectFileCommands::libraryNames() const {
    QStringList names;
    for (const LibraryEntry& entry : project_.library().entries())
        names.append(entry.Caption);
    return names;
}

bool ProjectFileCommands::SaveProject(bool saveAs) {
    QString name = project_.fileName();
    QString seed;
    if (saveAs)
        seed = std::exchange(name, QString());
    if (name.isEmpty())
        name = prompts_->chooseSaveFile(seed);
    if (name.isEmpty())
        return false;

    bool saved = false;
    {
        const Work busy(*prompts_);
        project_.setFileName(name);
        // The images take the event lists first; a list that cannot be
        // compiled fails the save like a write error, with nothing changed.
        const ChainCompileResult compiled =
            compileEvents ? compileEvents() : EventsLst2EEPROM(project_, TreeNameSource(project_));
        if (compiled.ok()) {
            const std::vector<ProjectTreeRecord> tree = collectTreeRecords(project_);
            saved = saveProjectTo(project_, settings_, name,
                                  collectProjectFile(project_, libraryNames(), tree, project_.memo()));
        }
    }
    if (!saved) {
        project_.MarkAsModified();
        prompts_->error(ProjectFileText::CouldNotSave);
        return false;
    }
    emit recentListChanged();
    emit projectFileChanged();
    return true;
}

bool ProjectFileCommands::OpenLblClick() {
    // The dialog comes before the question.
    const QString fileName = prompts_->chooseOpenFile();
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
        const Work busy(*prompts_);
        resetProject();
        // Library types join the library as the add-device dialog adds them;
        // one that cannot be loaded gives its own message, and the devices of
        // that type then fail the open.
        QStringList failedTypes;
        ObjectCommands library(project_, *prompts_);
        ProjectFileHooks hooks = definitionHooks(project_.store(), failedTypes);
        hooks.addLibraryType = [&library](const QString& type) {
            library.addToLibrary(type);
        };
        read = readProjectFile(fileName, hooks);
        if (read.status == ProjectFileReadResult::Status::Ok) {
            const QuietTree quiet(project_.tree());
            applyProjectFile(project_, read.data);
            DeviceFactory factory(project_, prompts_);
            built = rebuildTree(project_, read.data.Tree, factory);
            std::vector<ProjectTreeRecord>().swap(read.data.Tree); // the tree holds what they said
        }
        if (built) {
            decodeAllDeviceEvents(project_);
            project_.setMemo(read.data.ProjMem);
            project_.setFileName(fileName);
            project_.clearModified();
            AddToRecent(settings_.RecentList, fileName);
        } else {
            // Nothing of a file that could not be read whole stays.
            resetProject();
        }
    }
    if (!built) {
        const QString message =
            read.status == ProjectFileReadResult::Status::Ok ? ProjectFileText::CouldNotOpen : read.message();
        emit projectFileChanged();
        prompts_->error(message);
        return false;
    }
    emit recentListChanged();
    emit projectFileChanged();
    return true;
}

bool ProjectFileCommands::openRecent(int index) {
    QStringList& recent = settings_.RecentList;
    if (index < 0 || index >= recent.size() || recent[index].isEmpty())
        return false;
    const QString fileName = recent[index];
    if (QFileInfo(fileName).isFile())
        return openFile(fileName);
    if (prompts_->ask(missingRecentQuestion(fileName))) {
        recent.removeAt(index);
        emit recentListChanged();
    }
    return false;
}

QString ProjectFileCommands::commandLineProject(const QStringList& arguments) {
    if (arguments.size() < 2)
        return {};
    const QFileInfo file(arguments[1]);
    if (file.suffix().toUpper() != QStringLiteral("OVP") || !file.isFile())
        return {};
    return file.absoluteFilePath();
}
