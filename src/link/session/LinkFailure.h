#pragma once

// Why a request on the link got no usable answer, in words for the user: the
// line that the programming and relay tools log when "Establishing
// Connection" fails, and the status line of a command that could not be sent.
#include <QString>

enum class LinkFailure {
    None,
    Refused,          // nothing takes connections on the link's port there
    NoAnswer,         // no connection or no reply within the time-out
    Unreachable,      // no way to the address from here
    UnknownHost,      // the text names no address
    WrongKey,         // the connection device refused the access key
    PortLocked,       // ... and takes no key any more
    CommandError,     // it answered with a command error
    UnexpectedAnswer, // an answer, but not the one a connection device gives
    NoListener,       // no listener number granted, or ours could not start
};

// The failure of a connect that ended with the system's error code `error`.
LinkFailure connectFailureOf(int error);

// Whether the request reached the connection device at all.
inline bool reachedDevice(LinkFailure failure) {
    return failure != LinkFailure::Refused && failure != LinkFailure::NoAnswer &&
           failure != LinkFailure::Unreachable && failure != LinkFailure::UnknownHost;
}

// The reason, to end a sentence: "no answer from 10.0.0.5". `detail` says
// more where there is more (why a listener could not start).
QString linkFailureReason(LinkFailure failure, const QString& host, const QString& detail = {});

// "Connection failed: " and the reason: one line of a tool's log.
QString connectionFailedLine(LinkFailure failure, const QString& host, const QString& detail = {});
