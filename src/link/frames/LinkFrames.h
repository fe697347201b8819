#pragma once

// The bytes of the link to the connection device, as plain functions: request
// frames and their commands, reply classes and status effects, the listener
// grant, listener-message matching and the on-screen log lines. Nothing here
// touches a socket, so every rule is tested on exact bytes.
#include "common/Bytes.h"

#include <QString>

#include <array>
#include <optional>

// Byte counts on the link are 8-bit: no request, reply or listener message is longer.
inline constexpr int LinkMaxBytes = 255;

namespace LinkFrames {

inline constexpr quint8 FrameTag0 = 0x31;
inline constexpr quint8 FrameTag1 = 0x87;

// Link command codes (byte 0 of the command bytes).
enum Command : quint8 {
    ReadOwn = 0x00,
    WriteOwn = 0x01,
    Identify = 0x02,
    FinishOwn = 0x03,
    Bus = 0x0A,
    SetAddress = 0x0C,
    Register = 0x28,
    Unregister = 0x2A,
    AliveCheck = 0x2C,
};

// Answer code of a framed reply or listener message: the request's code + 0x80.
inline constexpr quint8 ReadAnswer = 0x80;
inline constexpr quint8 ReadAnswer16 = 0x82;
inline constexpr quint8 Grant = 0xA8;

// Arguments of the registration: which kind of listener registers.
inline constexpr quint8 RegisterJob = 0x00;
inline constexpr quint8 RegisterMonitor = 0x01;

// --- access key ----------------------------------------------------------
// The key edit's text as the key the requests carry: its hex digits (either
// case) as a number, blanks around them aside. Any other text, the empty one
// included, is key 0; the request still goes out, and the connection device's
// reply to a wrong key is what the user gets to see.
quint32 readAccessKey(const QString& text);

// --- request frames ------------------------------------------------------
// 31 87, the key from its most significant byte, then the command bytes.
// Empty when the command is empty or longer than LinkMaxBytes.
Bytes buildRequest(quint32 accessKey, const Bytes& command);

Bytes identifyCommand();
Bytes registerCommand(quint8 kind);
Bytes unregisterCommand(quint8 listenerId);
Bytes aliveCheckCommand(quint8 listenerId);
Bytes readOwnCommand(quint16 address, quint16 count);
// 0A, the target, the length of what follows, the device command and its arguments.
// Empty when it would not fit in LinkMaxBytes.
Bytes busCommand(const std::array<quint8, 3>& target, quint8 deviceCommand, const Bytes& arguments);

// --- replies ---------------------------------------------------------------
enum class ReplyKind { None, Status, Framed };
struct Reply {
    ReplyKind kind = ReplyKind::None;
    Bytes data; // the status byte, or a framed reply's bytes after the tag
};
// Classifies what the connection device sent back by its byte count. A reply
// longer than LinkMaxBytes is not a reply: its length cannot be told in the
// link's 8-bit counts.
Reply classifyReply(const Bytes& received);

enum class StatusKind { Accepted, CommandError, KeyRejected, PortLocked, Other };
StatusKind classifyStatus(quint8 status);
// The message a status reply shows; empty for those that show none. A command
// error shows its message only at the tenth in a row (see LinkSession).
QString statusMessage(StatusKind kind);
inline constexpr int CommandErrorLimit = 10;

// The listener number granted by a framed reply: data A8 and a number.
std::optional<quint8> listenerGrant(const Bytes& replyData);
// The connection device answers the alive check with 01 or with AC 01; both
// mean the listener is still registered.
bool isAliveAnswer(const Bytes& replyData);

// --- listener messages -----------------------------------------------------
// To (3 bytes), From (3 bytes), command, data.
inline constexpr int ListenerMinLength = 5;        // shorter messages are dropped
inline constexpr int MonitorListenerMinLength = 7; // the bus monitor needs a command byte
struct ListenerMatch {
    bool matched = false;
    std::optional<quint8> captured; // the relay tool's read-back value
};
// Compares a message without its To bytes with the awaited message. With
// relayCapture, an awaited read of the byte at FC (80 FC 01 and the
// placeholder 00) takes any value in place of the placeholder and captures it.
ListenerMatch matchListenerMessage(const Bytes& message, const Bytes& waitFor, bool relayCapture);

// --- log lines -------------------------------------------------------------
QString requestLogLine(const Bytes& command);
QString replyLogLine(const Reply& reply); // empty for ReplyKind::None
QString listenerLogLine(const Bytes& message);

QString hex(const Bytes& bytes); // two upper-case digits per byte, no separators

} // namespace LinkFrames
