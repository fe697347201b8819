/*
 * Builds the texts that the main window shows around the project file and keeps the recent-files
 * list.
 */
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
    // Only the last extension is dropped: "plant.v2.ovp" gives "plant.v2".
    return QFileInfo(path).completeBaseName();
}

void AddToRecent(QStringList& recent, const QString& fileName) {
    for (qsizetype i = 0; i < recent.size(); ++i) {
        // Only the first match, compared without letter case, is removed, and then the name is
        // prepended. For example, ["B.ovp","a.ovp"] plus "A.OVP" gives ["A.OVP","B.ovp"].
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

QString missingRecentQuestion(const QString& path) {
    return QLatin1Char('"') + path + QStringLiteral("\" does not exists.\nRemove it from the list?");
}

QString newProjectMemo(const QDateTime& now) {
    // Uses the default locale, which is the system's unless the program sets another.
    const QLocale locale;
    return QStringLiteral("Created on ") + locale.toString(now.date(), QLocale::ShortFormat) +
           QLatin1Char(' ') + LongTimeText::text(locale, now.time());
}
