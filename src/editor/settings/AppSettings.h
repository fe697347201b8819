#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// The program's settings: fixed from their defaults and the stored values at
// start-up, edited by the settings dialog, the link tools (IP) and the
// user-interface maker (AutoAddGet), written back once at exit.
struct AppSettings {
    // Chosen defaults: a private address and the maker's repository list.
    static inline const QString DefaultIP = QStringLiteral("192.168.1.100");
    static inline const QString DefaultRepositories =
        QStringLiteral("http://www.tessivo.com/ovira/devices/devrep.ovx");
    // The access key that the link tools' key edits start with. It is a secret:
    // kept here only as a setting that an administrator may put into the
    // settings file; the program never writes it back and never shows it.
    static inline const QString DefaultAccessKeyBuiltIn = QStringLiteral("4F564952");

    static constexpr int MaxRecent = 10;
    static constexpr int DefaultSplitterLeft = 283;

    // --- link ---------------------------------------------------------
    QString IP = DefaultIP;
    int TCPTimeOut = 3000;      // ms
    int ResponseTimeOut = 7000; // ms
    int MaxSendTries = 5;
    int MaxWriteTries = 3;
    bool UseIndy = false;
    QString DefaultAccessKey = DefaultAccessKeyBuiltIn; // 1 to 8 hex digits

    // --- project editor ----------------------------------------------
    QString Repositories = DefaultRepositories; // one URL per line, CR LF between
    bool MakeBackup = true;
    bool IncludeGroupName = true;
    bool IncludeSubgroupName = true;
    bool RTL = false;       // device names read right to left
    QStringList RecentList; // newest first, at most MaxRecent

    // --- user-interface maker ----------------------------------------
    int AutoAddGet = 861; // one bit per button group

    // --- main window placement ---------------------------------------
    bool MaximizedWindow = false;
    std::optional<QRect> WindowRect; // the normal (restored) geometry, once known
    int SplitterLeft = DefaultSplitterLeft;

    // A time-out or a number of tries below 1 would make the link give up
    // before its first attempt.
    static int atLeastOne(int value) { return value < 1 ? 1 : value; }
    static bool isAccessKey(const QString& text);

    bool operator==(const AppSettings&) const = default;
};
