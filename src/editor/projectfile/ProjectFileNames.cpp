#include "editor/projectfile/ProjectFileNames.h"

#include "editor/common/LongTimeText.h"

#include <QFileInfo>
#include <QLocale>

QString projectCaption(const QString& projectFileName, const QString& activeCopyName) {
    const QString name =
        projectFileName.isEmpty() ? QStringLiteral("Untitled") : shortProjectName(projectFileName);
    return name + QStringLiteral(" [") + activeCopyName + QStringLiteral("] - Tessivo Ovira");
}

QString shortProjectName(const QString& path) {
    return QFileInfo(path).completeBaseName();
}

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

void AddToRecent(QStringList& recent, const QString& fileName) {
    for (qsizetype i = 0; i < recent.size(); ++i) {
        if (recent[i].compare(fileName, Qt::CaseInsensitive) == 0) {
            recent.removeAt(i);
            break;
        }
    }
    recent.prepend(fileName);
}

QString saveChangesQuestion(const QString& projectFileName) {
    if (projectFileName.isEmpty())
        return QStringLiteral("Save changes?");
    return QStringLiteral("Save changes to \"") + projectFileName + QStringLiteral("\"?");
}

QString replaceFileQuestion(const QString& path) {
    return QLatin1Char('"') + path + QStringLiteral("\" already exists.\nDo you want to replace it?");
}

QString missingFolderMessage(const QString& folder) {
    return QLatin1Char('"') + folder + QStringLiteral("\" does not exist.\nCheck the folder and try again.");
}

QString missingRecentQuestion(const QString& path) {
    return QLatin1Char('"') + path + QStringLiteral("\" does not exists.\nRemove it from the list?");
}

QString newProjectMemo(const QDateTime& now) {
    const QLocale locale;
    return QStringLiteral("Created on ") + locale.toString(now.date(), QLocale::ShortFormat) +
           QLatin1Char(' ') + LongTimeText::text(locale, now.time());
}
