#pragma once

// The floor under a job on the link: the job's request frames sent again by a
// bare client, one connection each, waiting only for each reply and, after a
// bus read, for its answer through the listener, as any client must.
#include "ConnectionDeviceSim.h"
#include "link/session/ListenerHub.h"
#include "link/session/ListenerMailbox.h"

#include <QHostAddress>
#include <QString>

#include <memory>
#include <vector>

class BareClient {
public:
    // Listens for bus answers from `device` on `local`, port 3187.
    BareClient(const QHostAddress& device, quint16 port, const QHostAddress& local);
    ~BareClient();
    bool listening() const { return Listening; }

    // Sends every request's frame as it was recorded; false when a
    // connection, a reply or a read's answer did not come (`error` says which).
    bool replay(const std::vector<ConnectionDeviceSim::Request>& requests, QString& error);

private:
    const QHostAddress Device;
    const quint16 Port;
    const QHostAddress Local;
    ListenerHub Hub;
    const std::shared_ptr<ListenerMailbox> Mailbox;
    bool Listening = false;
};
