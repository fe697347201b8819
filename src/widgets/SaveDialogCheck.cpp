#include "widgets/SaveDialogCheck.h"

#include "common/EditorPrompts.h"

#include <QDir>
#include <QFileInfo>

QString withDefaultExtension(const QString& fileName, const QString& defaultExt) {
    const QString wanted = QLatin1Char('.') + defaultExt;
    const qsizetype folderEnd = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot > folderEnd) {
        if (QStringView(fileName).mid(dot) == wanted)
            return fileName;
        return fileName.left(dot) + wanted;
    }
    return fileName + wanted;
}

QString replaceFileQuestion(const QString& path) {
    return QLatin1Char('"') + path + QStringLiteral("\" already exists.\nDo you want to replace it?");
}

QString missingFolderMessage(const QString& folder) {
    return QLatin1Char('"') + folder + QStringLiteral("\" does not exist.\nCheck the folder and try again.");
}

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
