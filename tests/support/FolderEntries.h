#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// Every entry of a folder by name, hidden ones, links and special files
// included: whatever a write left beside its file shows here.
inline QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}
