#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Names and texts around the project file that the main window shows.

// "<name> [<copy>] - Tessivo Ovira", with "Untitled" for a project without file.
QString projectCaption(const QString& projectFileName, const QString& activeCopyName);

// The file name without folder and last extension, as the recent menu shows it.
QString shortProjectName(const QString& path);

// Gives `fileName` the extension "." + `defaultExt` (letter case counts),
// replacing any other: House.OVP and House.old become House.ovp.
QString withDefaultExtension(const QString& fileName, const QString& defaultExt);

// Moves `fileName` to the top of the recent list; an entry that differs only
// in letter case counts as the same file.
void AddToRecent(QStringList& recent, const QString& fileName);

QString saveChangesQuestion(const QString& projectFileName);
QString replaceFileQuestion(const QString& path);
QString missingFolderMessage(const QString& folder);
QString missingRecentQuestion(const QString& path);

// The memo of a new project.
QString newProjectMemo(const QDateTime& now);
