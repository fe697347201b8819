/*
 * Turns the system's error code from a failed connect into a LinkFailure, and a LinkFailure into
 * words for the user. connectFailureOf sorts the codes. linkFailureReason builds the phrase and
 * adds any detail in parentheses. connectionFailedLine wraps that phrase into one log sentence.
 */
#include "link/session/LinkFailure.h"

#include <cerrno>

LinkFailure connectFailureOf(int error) {
    switch (error) {
    case 0:
        return LinkFailure::None;
    // A reset or aborted connection counts as NoAnswer, like a time-out, so reachedDevice reports
    // false for it; any code not listed here falls to Unreachable.
    case ECONNREFUSED:
        return LinkFailure::Refused;
    case ETIMEDOUT:
    case ECONNRESET:
    case ECONNABORTED:
        return LinkFailure::NoAnswer;
    default:
        return LinkFailure::Unreachable;
    }
}

QString linkFailureReason(LinkFailure failure, const QString& host, const QString& detail) {
    QString reason;
    switch (failure) {
    case LinkFailure::None:
        // None yields an empty string even when `detail` is set, so the detail is dropped.
        return {};
    case LinkFailure::Refused:
        reason = QStringLiteral("%1 refused the connection").arg(host);
        break;
    case LinkFailure::NoAnswer:
        reason = QStringLiteral("no answer from %1").arg(host);
        break;
    case LinkFailure::Unreachable:
        reason = QStringLiteral("%1 cannot be reached").arg(host);
        break;
    case LinkFailure::UnknownHost:
        reason = QStringLiteral("\"%1\" is no address that can be found").arg(host);
        break;
    case LinkFailure::WrongKey:
        reason = QStringLiteral("the access key is not correct");
        break;
    case LinkFailure::PortLocked:
        reason = QStringLiteral("the port is locked after 10 wrong access keys");
        break;
    case LinkFailure::CommandError:
        reason = QStringLiteral("%1 answered with a command error").arg(host);
        break;
    case LinkFailure::UnexpectedAnswer:
        reason = QStringLiteral("%1 answered, but not as a connection device does").arg(host);
        break;
    case LinkFailure::NoListener:
        reason = QStringLiteral("no listener for the bus messages could be registered");
        break;
    }
    // Example: NoAnswer for host h with detail x gives "no answer from h (x)"; without detail,
    // just "no answer from h".
    return detail.isEmpty() ? reason : reason + QStringLiteral(" (") + detail + QLatin1Char(')');
}

QString connectionFailedLine(LinkFailure failure, const QString& host, const QString& detail) {
    return QStringLiteral("Connection failed: ") + linkFailureReason(failure, host, detail) +
           QLatin1Char('.');
}
