#pragma once

#include <QtGlobal>

// The link's time-outs, retry counts and limits in one place, so that tests
// can shorten them. The settings dialog accepts any integer for the first
// four; the link reads them through the effective...() helpers, which treat
// 0 and negative values as 1 so that no count or wait can run forever.
struct LinkTimings {
    int TCPTimeOut = 3000;      // connect and reply time-out of one request, ms; listener read time-out
    int ResponseTimeOut = 7000; // wait for an expected listener message, ms
    int MaxSendTries = 5;       // attempts per request
    int MaxWriteTries = 3;      // write-and-verify attempts per chunk

    int RetryPause = 100; // pause between two attempts of one request, ms
    // After the first bytes of a reply, how long more bytes may take before
    // the reply counts as complete (a peer that closes ends it at once), ms.
    int ReplyGap = 20;
    // Concurrent connections the listener keeps open; when all are taken, a
    // silent one makes way for a new one (so none can keep real messages out).
    int ListenerMaxConnections = 8;
    int MailboxCapacity = 256; // listener messages a subscriber holds before the oldest go

    static int atLeastOne(int value) { return value < 1 ? 1 : value; }
    int effectiveTCPTimeOut() const { return atLeastOne(TCPTimeOut); }
    int effectiveResponseTimeOut() const { return atLeastOne(ResponseTimeOut); }
    int effectiveMaxSendTries() const { return atLeastOne(MaxSendTries); }
    int effectiveMaxWriteTries() const { return atLeastOne(MaxWriteTries); }
};

// The connection device's port, and the port of the program's own listener.
inline constexpr quint16 LinkPort = 3187;
