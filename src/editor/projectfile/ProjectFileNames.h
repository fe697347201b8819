#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Names and texts around the project file that the main window shows.

// "<name> [<copy>] - Tessivo Ovira", with "Untitled" for a project without file.
QString projectCaption(const QString& projectFileName, const QString& activeCopyName);

// The file name without folder and last extension, as the recent menu shows it.
QString shortProjectName(const QString& path);

// Moves `fileName` to the top of the recent list; an entry that differs only
// in letter case counts as the same file.
void AddToRecent(QStringList& recent, const QString& fileName);

QString saveChangesQuestion(const QString& projectFileName);
QString missingRecentQuestion(const QString& path);

// The memo of a new project.
QString newProjectMemo(const QDateTime& now);
