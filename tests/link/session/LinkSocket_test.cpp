/*
 * Checks LinkSocket against a QTcpServer on a random loopback address. One test covers how
 * connectTo sorts each pairing of local address, peer address and port into Connected, Retry or
 * Fatal. The other covers how readSome reports bytes, a time-out and the peer's close. The read
 * test first needs a successful connect and writeAll, because the server side is taken from the
 * pending connection.
 */
#include "link/session/LinkSocket.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// Listens on port 3187 of a loopback address .2 of its own, so that tests
// running at once never meet; the address, or null when none was free.
QHostAddress listenOnFreshLoopback(QTcpServer& server) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        // bounded(1, 0xFFFF) yields 1..65534, which is shifted eight bits into the two middle
        // bytes while the low byte stays 2; a draw of 0x0102 gives 127.1.2.2.
        const QHostAddress address(0x7F000002u | (QRandomGenerator::global()->bounded(1u, 0xFFFFu) << 8));
        if (server.listen(address, 3187))
            return address;
    }
    return {};
}

TEST(LinkSocket, ConnectOutcomes) {
    QTcpServer server;
    const QHostAddress listening = listenOnFreshLoopback(server);
    ASSERT_FALSE(listening.isNull());
    const QHostAddress local(listening.toIPv4Address() - 1);
    // Built once, so all five cases share one one-second deadline rather than getting one each.
    const QDeadlineTimer second(1000);
    const struct {
        const char* what;
        QHostAddress local, peer;
        quint16 port;
        LinkSocket::Connect expected;
    } cases[] = {
        {"listening", local, listening, 3187, LinkSocket::Connect::Connected},
        {"from any address", QHostAddress(), listening, 3187, LinkSocket::Connect::Connected},
        {"nobody listening", local, listening, 3188, LinkSocket::Connect::Retry},
        {"local address of the other family", QHostAddress(QHostAddress::LocalHostIPv6), listening, 3187,
         LinkSocket::Connect::Fatal},
        {"no address", local, QHostAddress(), 3187, LinkSocket::Connect::Fatal},
    };
    for (const auto& c : cases) {
        LinkSocket socket;
        EXPECT_EQ(socket.connectTo(c.local, c.peer, c.port, second), c.expected) << c.what;
        // Only an explicit bind has a known address to compare against.
        if (c.expected == LinkSocket::Connect::Connected && !c.local.isNull()) {
            EXPECT_EQ(socket.localAddress(), c.local) << c.what;
        }
    }
}

// What a wait for reply bytes brings: the bytes, at most as many as asked;
// nothing in time; the peer's close.
TEST(LinkSocket, ReadsWhatCameUntilThePeerCloses) {
    QTcpServer server;
    const QHostAddress listening = listenOnFreshLoopback(server);
    ASSERT_FALSE(listening.isNull());
    LinkSocket socket;
    ASSERT_EQ(socket.connectTo({}, listening, 3187, QDeadlineTimer(1000)), LinkSocket::Connect::Connected);
    ASSERT_TRUE(server.waitForNewConnection(1000));
    QTcpSocket* peer = server.nextPendingConnection();
    ASSERT_TRUE(socket.writeAll({1, 2, 3}, QDeadlineTimer(1000)));
    ASSERT_TRUE(peer->waitForReadyRead(1000));
    EXPECT_EQ(peer->readAll(), QByteArray("\x01\x02\x03", 3));

    Bytes received;
    EXPECT_EQ(socket.readSome(received, 16, 50), LinkSocket::Read::TimedOut);
    peer->write("\x0A\x0B\x0C", 3);
    peer->waitForBytesWritten(1000);
    // Asked for at most two of the three waiting bytes, readSome leaves the third for the next
    // call.
    EXPECT_EQ(socket.readSome(received, 2, 1000), LinkSocket::Read::Data);
    EXPECT_EQ(received, (Bytes{0x0A, 0x0B}));
    // received now holds all three bytes, so readSome appends to what it already holds.
    EXPECT_EQ(socket.readSome(received, 16, 1000), LinkSocket::Read::Data);
    EXPECT_EQ(received, (Bytes{0x0A, 0x0B, 0x0C}));
    peer->disconnectFromHost();
    EXPECT_EQ(socket.readSome(received, 16, 1000), LinkSocket::Read::Closed);
}

} // namespace
