#pragma once

// The floor under a job on the link: the job's requests sent again by a
// plain POSIX-socket client, one connection each, waiting only for each reply
// and, after a bus read, for its answer on its own listener socket, as any
// client must. It registers as the job did and puts the listener number it
// was granted into the requests that name one.
#include "ConnectionDeviceSim.h"
#include "common/Bytes.h"

#include <QHostAddress>
#include <QString>

#include <vector>

class BareClient {
public:
    // Listens for bus answers from the connection device on `local`, port 3187.
    BareClient(const QHostAddress& device, quint16 port, const QHostAddress& local);
    ~BareClient();
    BareClient(const BareClient&) = delete;
    BareClient& operator=(const BareClient&) = delete;
    bool listening() const { return ListenFd >= 0; }

    // Sends every recorded request; false when a connection, a reply or a
    // read's answer did not come, or a request was refused (`error` says which).
    bool replay(const std::vector<ConnectionDeviceSim::Request>& requests, QString& error);

private:
    bool exchange(const Bytes& frame, Bytes& reply, QString& error) const;
    bool awaitAnswer(QString& error) const;

    const QHostAddress Device;
    const quint16 Port;
    const QHostAddress Local;
    int ListenFd = -1;
};
