#pragma once

// One request's connection to the connection device: a blocking TCP socket
// whose every wait is bounded. A request is a connect, one write and a short
// reply, made hundreds of times in a programming run; a general-purpose socket
// class costs more per request than the round trip itself (a proxy query, its
// notifiers and a dozen system calls more), so the link keeps this small one.
// It belongs to the thread that made it and closes when it goes.
#include "common/Bytes.h"
#include "common/UniqueFd.h"

#include <QDeadlineTimer>
#include <QHostAddress>

class LinkSocket {
public:
    // How a connection attempt ended: a failure that another attempt may mend
    // (refused, timed out, host unreachable) or one that no retry can.
    enum class Connect { Connected, Retry, Fatal };
    // What a wait for reply bytes brought.
    enum class Read { Data, Closed, TimedOut, Failed };

    // Leaves from `local` (any address of the peer's family when null) and
    // connects to `peer`:`port` before the deadline.
    Connect connectTo(const QHostAddress& local, const QHostAddress& peer, quint16 port,
                      const QDeadlineTimer& deadline);
    // The whole of `data` written before the deadline.
    bool writeAll(const Bytes& data, const QDeadlineTimer& deadline);
    // Waits up to `waitMs` for bytes and appends at most `max` of them to `out`.
    Read readSome(Bytes& out, size_t max, int waitMs);
    // The address this end of the connection has.
    QHostAddress localAddress() const;

private:
    // Whether the socket became ready for `events` before the deadline; what
    // it became (poll's revents) goes to `happened` when given.
    bool waitFor(short events, const QDeadlineTimer& deadline, short* happened = nullptr) const;

    UniqueFd Fd;
};
