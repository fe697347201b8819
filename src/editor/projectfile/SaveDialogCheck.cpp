#include "editor/projectfile/SaveDialogCheck.h"

#include "editor/common/EditorPrompts.h"
#include "editor/projectfile/ProjectFileNames.h"

#include <QDir>
#include <QFileInfo>

QString SaveDlgCanClose(const QString& chosen, const QString& defaultExt, EditorPrompts& prompts) {
    const QString name = withDefaultExtension(chosen, defaultExt);
    const QFileInfo file(name);
    // Saving into a folder that is not there could only fail later, after
    // the dialog has gone; the user mends the name while it is still open.
    if (!file.absoluteDir().exists()) {
        prompts.error(missingFolderMessage(file.absolutePath()));
        return {};
    }
    if (file.exists() && !prompts.ask(replaceFileQuestion(file.absoluteFilePath())))
        return {};
    return name;
}
