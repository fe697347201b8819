#include "editor/projectfile/SaveDialogCheck.h"

#include "editor/common/EditorPrompts.h"
#include "editor/projectfile/ProjectFileNames.h"

#include <QFileInfo>

QString SaveDlgCanClose(const QString& chosen, const QString& defaultExt, EditorPrompts& prompts) {
    const QString name = withDefaultExtension(chosen, defaultExt);
    if (QFileInfo::exists(name) && !prompts.ask(replaceFileQuestion(QFileInfo(name).absoluteFilePath())))
        return {};
    return name;
}
