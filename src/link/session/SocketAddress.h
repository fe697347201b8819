#pragma once

// Conversions between QHostAddress and the system's socket addresses, for the
// link's own sockets.
#include <QHostAddress>

#include <sys/socket.h>

// The socket address of `address`:`port` in `out`; its length, or 0 for an
// address that is neither IPv4 nor IPv6. Any address means any IPv4 address.
socklen_t toSockaddr(const QHostAddress& address, quint16 port, sockaddr_storage& out);
// The address in a socket address the system filled in.
QHostAddress fromSockaddr(const sockaddr_storage& address);
