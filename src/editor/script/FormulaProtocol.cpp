/*
 * Frames the messages on a blocking descriptor. A request is a 4-byte little-endian length and
 * UTF-8 bytes; a reply is a status byte, a length and UTF-8 bytes. readExactly and writeAll loop
 * over partial transfers and EINTR, and only readExactly applies a deadline, by polling before
 * each read. readReply checks the length, the status and the empty-payload rule before it
 * allocates.
 */
#include "editor/script/FormulaProtocol.h"

#include <QtEndian>

#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace FormulaProtocol {

namespace {

QByteArray lengthOf(qint64 n) {
    QByteArray b(4, 0);
    // Only the low 32 bits of n are written.
    qToLittleEndian(quint32(n), b.data());
    return b;
}

std::optional<quint32> readLength(int fd, Deadline deadline) {
    char b[4];
    if (!readExactly(fd, b, 4, deadline))
        return std::nullopt;
    return qFromLittleEndian<quint32>(b);
}

} // namespace

bool readExactly(int fd, char* out, qint64 n, Deadline deadline) {
    while (n > 0) {
        if (deadline) {
            // Rounded up: a wait cut to whole milliseconds must not end
            // before the deadline.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            // A deadline less than a millisecond past rounds up to 0 and still gets one poll that
            // does not wait.
            if (left.count() < 0)
                return false;
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, int(left.count()));
            if (ready < 0 && errno == EINTR)
                continue;
            // A timeout or an error fails the whole read, and any bytes already taken are lost, so
            // the framing of the stream is gone.
            if (ready <= 0)
                return false;
        }
        const ssize_t got = ::read(fd, out, size_t(n));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        n -= got;
    }
    return true;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // A helper that has gone must not take the program with it (SIGPIPE).
        const ssize_t sent = ::send(fd, data, size_t(left), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        left -= sent;
    }
    return true;
}

QByteArray encodeRequest(const QByteArray& utf8) {
    return lengthOf(utf8.size()) + utf8;
}

QByteArray encodeReply(const Reply& reply) {
    const QByteArray utf8 = reply.status == Value ? reply.value.toUtf8() : QByteArray();
    // A value that is too long goes out as NoValue with length 0, a frame that readReply accepts.
    if (reply.status == Value && utf8.size() > MaxValueBytes)
        return QByteArray(1, NoValue) + lengthOf(0);
    return QByteArray(1, reply.status) + lengthOf(utf8.size()) + utf8;
}

std::optional<QString> readRequest(int fd) {
    const auto length = readLength(fd, std::nullopt);
    // The length is checked before the buffer is made, so a huge length never allocates.
    if (!length || *length > MaxExpressionBytes)
        return std::nullopt;
    QByteArray utf8(qsizetype(*length), Qt::Uninitialized);
    if (!readExactly(fd, utf8.data(), *length))
        return std::nullopt;
    return QString::fromUtf8(utf8);
}

std::optional<Reply> readReply(int fd, Deadline deadline) {
    char status = 0;
    if (!readExactly(fd, &status, 1, deadline))
        return std::nullopt;
    const auto length = readLength(fd, deadline);
    if (!length || *length > MaxValueBytes)
        return std::nullopt;
    if (status != Value && status != NoValue && status != Interrupted)
        return std::nullopt;
    // Only Value may carry bytes; NoValue or Interrupted with a nonzero length is malformed.
    if (status != Value && *length != 0)
        return std::nullopt;
    QByteArray utf8(qsizetype(*length), Qt::Uninitialized);
    if (!readExactly(fd, utf8.data(), *length, deadline))
        return std::nullopt;
    return Reply{Status(status), QString::fromUtf8(utf8)};
}

} // namespace FormulaProtocol
