#include "BareClient.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace {
bool isBusRead(const Bytes& command) {
    return command.size() > 5 && command[0] == 0x0A && (command[5] == 0x00 || command[5] == 0x02);
}
} // namespace

BareClient::BareClient(const QHostAddress& device, quint16 port, const QHostAddress& local)
    : Device(device)
    , Port(port)
    , Local(local)
    , Mailbox(std::make_shared<ListenerMailbox>(6, 256)) {
    Listening = Hub.activate(Mailbox, Local, Device);
}

BareClient::~BareClient() {
    Hub.deactivate(Mailbox);
}

bool BareClient::replay(const std::vector<ConnectionDeviceSim::Request>& requests, QString& error) {
    for (const ConnectionDeviceSim::Request& r : requests) {
        QTcpSocket socket;
        socket.bind(Local);
        socket.connectToHost(Device, Port);
        if (!socket.waitForConnected(3000)) {
            error = QStringLiteral("connection refused");
            return false;
        }
        socket.write(reinterpret_cast<const char*>(r.frame.data()), qint64(r.frame.size()));
        // The device closes once it has replied.
        if (socket.state() == QAbstractSocket::ConnectedState)
            socket.waitForDisconnected(3000);
        socket.readAll();
        if (isBusRead(r.command) && !Mailbox->take(QDeadlineTimer(3000))) {
            error = QStringLiteral("a read's answer did not arrive");
            return false;
        }
    }
    return true;
}
