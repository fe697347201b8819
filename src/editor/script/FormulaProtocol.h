#pragma once

// Between the script host and its formula helper process: the limits the
// helper runs under, and the bytes they exchange over one local socket.
// Request: the expression's UTF-8 length (32-bit little-endian) and bytes.
// Reply: a status byte, then the value's UTF-8 length and bytes (none unless
// the status is Value). When it has started, the helper sends one ready byte.
#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace FormulaProtocol {

// Enough for any conversion formula, and far below what one crafted formula
// would take; the engine itself starts within about 100 MB.
inline constexpr int MemoryMegabytes = 256;
// A backstop only: the host stops an evaluation long before, and the helper
// leaves (to be started anew) before its CPU time comes near this.
inline constexpr int CpuSeconds = 60;
// The host waits this long for an answer beyond the time limit, which the
// helper's own watchdog applies to the engine's code, before it stops the
// helper: a built-in call that cannot be interrupted ends there.
inline constexpr std::chrono::milliseconds AnswerGrace{200};
// A helper needs a moment to start; one that takes longer is not working.
inline constexpr std::chrono::milliseconds StartTimeOut{10000};
inline constexpr qint64 MaxExpressionBytes = 1 << 20;
inline constexpr qint64 MaxValueBytes = 64 * 1024;

inline constexpr char Ready = 'R';
// Interrupted: the time limit stopped the formula, so whether it has a value
// is unknown; NoValue: it ended without one (an error, an exception,
// undefined or null, a value too long to pass).
enum Status : char { Value = 'V', NoValue = 'N', Interrupted = 'I' };

struct Reply {
    Status status = NoValue;
    QString value; // with Value only
};

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

// Exactly `n` bytes, waiting at most until the deadline (for ever without
// one). False at the end of the stream, on an error or at the deadline.
bool readExactly(int fd, char* out, qint64 n, Deadline deadline = std::nullopt);
// All of `bytes`; false when the other side has gone.
bool writeAll(int fd, const QByteArray& bytes);

QByteArray encodeRequest(const QByteArray& utf8);
QByteArray encodeReply(const Reply& reply);
// A request's expression, or nothing (and the stream is broken) at the end
// or beyond MaxExpressionBytes.
std::optional<QString> readRequest(int fd);
// A reply; unset when no whole, well-formed reply came by the deadline (the
// helper ended, or is still at work).
std::optional<Reply> readReply(int fd, Deadline deadline);

} // namespace FormulaProtocol
