#pragma once

#include "editor/settings/AppSettings.h"

class SettingsStore;

// Value names in the store. "Repositries" keeps the spelling that stored
// settings already use.
namespace SettingsName {
inline const QString MaximizedWindow = QStringLiteral("MaximizedWindow");
inline const QString WindowLeft = QStringLiteral("WindowLeft");
inline const QString WindowTop = QStringLiteral("WindowTop");
inline const QString WindowWidth = QStringLiteral("WindowWidth");
inline const QString WindowHeight = QStringLiteral("WindowHeight");
inline const QString SplitterLeft = QStringLiteral("SplitterLeft");
inline const QString RTL = QStringLiteral("RTL");
inline const QString IP = QStringLiteral("IP");
inline const QString Repositories = QStringLiteral("Repositries");
inline const QString RecentCount = QStringLiteral("RecentCount");
inline const QString RecentPrefix = QStringLiteral("Recent");
inline const QString TCPTimeOut = QStringLiteral("TCPTimeOut");
inline const QString ResponseTimeOut = QStringLiteral("ResponseTimeOut");
inline const QString MaxWriteTries = QStringLiteral("MaxWriteTries");
inline const QString MaxSendTries = QStringLiteral("MaxSendTries");
inline const QString MakeBackup = QStringLiteral("MakeBackup");
inline const QString IncludeGroupName = QStringLiteral("IncludeGroupName");
inline const QString IncludeSubgroupName = QStringLiteral("IncludeSubgroupName");
inline const QString UseIndy = QStringLiteral("UseIndy");
inline const QString AutoAddGet = QStringLiteral("AutoAddGet");
inline const QString DefaultAccessKey = QStringLiteral("DefaultAccessKey");
} // namespace SettingsName

// Reads the stored values over `settings` (which holds the defaults) in their
// fixed order. The first integer or Boolean value that is missing or of the
// wrong type ends the reading silently: what was read stays, the rest keep
// their defaults. A missing text value reads as empty. A store without the
// key leaves everything as it is.
void readAppSettings(const SettingsStore& store, AppSettings& settings);

// Writes every value in the same order. Stops silently at the first value
// that cannot be written; returns false then, or when the key cannot be
// opened. The access key is never written.
bool writeAppSettings(SettingsStore& store, const AppSettings& settings);
