#pragma once

#include <QByteArray>

#include <chrono>

// How long a definition download waits, in one place so that tests can
// shorten it. A server that has not taken the connection after `Connect`, or
// that sends nothing for `Read` once connected, fails the request; so does
// one that has not sent the whole answer by the request's deadline, however
// steadily it trickles.
struct DownloadTimings {
    std::chrono::milliseconds Connect{5000};
    std::chrono::milliseconds Read{25000};
    std::chrono::milliseconds ListDeadline{std::chrono::seconds(60)};
    std::chrono::milliseconds ArchiveDeadline{std::chrono::minutes(10)};
};

// Every request of the definition download names the program so.
inline const QByteArray DownloadUserAgent = QByteArrayLiteral("Tessivo Ovira Device Downloader");
