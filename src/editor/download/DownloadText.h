#pragma once

#include <QString>

#include <chrono>

// The definition download's own texts and the wording of its causes.
namespace DownloadMessages {
inline const QString ConnectionFailed = QStringLiteral("Connection failed.");
inline const QString DownloadsCompleted = QStringLiteral("Downloads completed.");
} // namespace DownloadMessages

// "5 s", "2.5 s", "300 ms", "10 min".
QString durationText(std::chrono::milliseconds duration);
// "256 MB", "1.5 MB", "12 KB", "100 bytes" (1 KB = 1024 bytes).
QString sizeText(qint64 bytes);
