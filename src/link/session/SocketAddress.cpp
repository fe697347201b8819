/*
 * Converts between QHostAddress and the sockaddr structures the socket calls take, with the port
 * and IPv4 address in network byte order.
 */
#include "link/session/SocketAddress.h"

#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

socklen_t toSockaddr(const QHostAddress& address, quint16 port, sockaddr_storage& out) {
    std::memset(&out, 0, sizeof out);
    // Any becomes the IPv4 any address, so it yields a sockaddr_in rather than a sockaddr_in6.
    const QHostAddress a = address == QHostAddress::Any ? QHostAddress(QHostAddress::AnyIPv4) : address;
    if (a.protocol() == QAbstractSocket::IPv4Protocol) {
        auto& in = reinterpret_cast<sockaddr_in&>(out);
        in.sin_family = AF_INET;
        in.sin_port = htons(port);
        in.sin_addr.s_addr = htonl(a.toIPv4Address());
        return sizeof in;
    }
    if (a.protocol() == QAbstractSocket::IPv6Protocol) {
        auto& in6 = reinterpret_cast<sockaddr_in6&>(out);
        in6.sin6_family = AF_INET6;
        in6.sin6_port = htons(port);
        const Q_IPV6ADDR bytes = a.toIPv6Address();
        std::memcpy(&in6.sin6_addr, bytes.c, sizeof bytes.c);
        const QString scope = a.scopeId();
        bool numeric = false;
        // A numeric scope id is used as the interface index; otherwise it is looked up as an
        // interface name, and an empty scope gives 0.
        const uint index = scope.toUInt(&numeric);
        in6.sin6_scope_id =
            numeric ? index : (scope.isEmpty() ? 0 : if_nametoindex(scope.toLatin1().constData()));
        return sizeof in6;
    }
    // Length 0 tells the caller there is no usable address.
    return 0;
}

QHostAddress fromSockaddr(const sockaddr_storage& address) {
    return QHostAddress(reinterpret_cast<const sockaddr*>(&address));
}
