/*
 * Turns durations and byte counts into the short texts that the download's causes quote, choosing
 * the unit by size and dropping a decimal that is zero.
 */
#include "editor/download/DownloadText.h"

#include <cmath>

namespace {

// Whole numbers without decimals, others with one.
QString number(double value) {
    return value == std::floor(value) ? QString::number(qint64(value)) : QString::number(value, 'f', 1);
}

} // namespace

QString durationText(std::chrono::milliseconds duration) {
    const qint64 ms = duration.count();
    if (ms < 1000)
        return QStringLiteral("%1 ms").arg(ms);
    // Only whole minutes read as minutes: 120000 ms gives "2 min", while 90000 ms is no multiple
    // of 60000 and gives "90 s".
    if (ms % 60000 == 0)
        return QStringLiteral("%1 min").arg(ms / 60000);
    return number(double(ms) / 1000.0) + QStringLiteral(" s");
}

QString sizeText(qint64 bytes) {
    constexpr qint64 KB = 1024;
    constexpr qint64 MB = 1024 * KB;
    if (bytes >= MB)
        return number(double(bytes) / double(MB)) + QStringLiteral(" MB");
    if (bytes >= KB)
        return number(double(bytes) / double(KB)) + QStringLiteral(" KB");
    return QStringLiteral("%1 bytes").arg(bytes);
}
