/*
 * Builds and reads link bytes without any I/O. Requests put the tag 31 87 and four key bytes in
 * front of command bytes made by the command builders. classifyReply splits received bytes into a
 * status byte or framed data, which the status, grant and alive helpers then read.
 * matchListenerMessage compares a listener message with an awaited one, and the log-line builders
 * print bytes as hex, with blanks between fields.
 */
#include "link/frames/LinkFrames.h"

#include "common/HexText.h"

#include "link/frames/LinkHandshake.h"

#include <algorithm>

namespace LinkFrames {

quint32 readAccessKey(const QString& text) {
    // The edit masks what is typed: a blank pasted with the key cannot be seen.
    return hexNumber(QStringView(text).trimmed()).value_or(0);
}

Bytes buildRequest(quint32 accessKey, const Bytes& command) {
    // Key 0x12345678 with command 02 4F 56 gives 31 87 12 34 56 78 02 4F 56.
    if (command.empty() || command.size() > size_t(LinkMaxBytes))
        return {};
    Bytes frame{
        FrameTag0,        FrameTag1, quint8(accessKey >> 24), quint8(accessKey >> 16), quint8(accessKey >> 8),
        quint8(accessKey)};
    frame.insert(frame.end(), command.begin(), command.end());
    return frame;
}

Bytes identifyCommand() {
    const auto& argument = LinkHandshake::IdentifyArgument;
    return {LinkHandshake::IdentifyCommand, argument[0], argument[1]};
}

Bytes registerCommand(quint8 kind) {
    return {Register, kind};
}
Bytes unregisterCommand(quint8 listenerId) {
    return {Unregister, listenerId};
}
Bytes aliveCheckCommand(quint8 listenerId) {
    return {AliveCheck, listenerId};
}

Bytes readOwnCommand(quint16 address, quint16 count) {
    // Big-endian fields: address 0x1234 and count 16 give 00 12 34 00 10.
    return {ReadOwn, quint8(address >> 8), quint8(address), quint8(count >> 8), quint8(count)};
}

Bytes busCommand(const std::array<quint8, 3>& target, quint8 deviceCommand, const Bytes& arguments) {
    // Six bytes come before the arguments (0A, three target bytes, the length, the device
    // command), so at most 249 arguments fit; the length byte counts the device command as well,
    // so two arguments give 03.
    if (arguments.size() + 6 > size_t(LinkMaxBytes))
        return {};
    Bytes command{Bus, target[0], target[1], target[2], quint8(arguments.size() + 1), deviceCommand};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

Reply classifyReply(const Bytes& received) {
    if (received.size() > size_t(LinkMaxBytes))
        return {};
    // One byte is a status. Two bytes, or three or more without the tag, give ReplyKind::None; a
    // framed reply needs the tag and at least one data byte.
    if (received.size() == 1)
        return {ReplyKind::Status, received};
    if (received.size() >= 3 && received[0] == FrameTag0 && received[1] == FrameTag1)
        return {ReplyKind::Framed, Bytes(received.begin() + 2, received.end())};
    return {};
}

StatusKind classifyStatus(quint8 status) {
    switch (status) {
    case 0x00:
        return StatusKind::Accepted;
    case 0xFB:
    case 0xFD:
    case 0xFF:
        return StatusKind::CommandError;
    case 0xFC:
        return StatusKind::KeyRejected;
    case 0xFE:
        return StatusKind::PortLocked;
    default:
        return StatusKind::Other;
    }
}

QString statusMessage(StatusKind kind) {
    switch (kind) {
    case StatusKind::CommandError:
        return QStringLiteral("Command error.");
    case StatusKind::KeyRejected:
        return QStringLiteral("Access key is not correct.");
    case StatusKind::PortLocked:
        return QStringLiteral("Port is locked due to sending 10 wrong access keys.");
    default:
        return {};
    }
}

std::optional<quint8> listenerGrant(const Bytes& replyData) {
    // A8 05 grants listener 5; any further bytes are ignored.
    if (replyData.size() >= 2 && replyData[0] == Grant)
        return replyData[1];
    return std::nullopt;
}

bool isAliveAnswer(const Bytes& replyData) {
    // Exact comparison: an extra trailing byte makes it no answer.
    return replyData == Bytes{0x01} || replyData == Bytes{0xAC, 0x01};
}

ListenerMatch matchListenerMessage(const Bytes& message, const Bytes& waitFor, bool relayCapture) {
    const size_t n = message.size();
    // The message is To followed by the awaited bytes, so it must be exactly three bytes longer;
    // fewer than 7 leaves no command byte after To and From.
    if (n < 7 || n != waitFor.size() + 3)
        return {};
    // The lengths are already known to agree, so reaching the message's end means every byte after
    // To matched.
    const auto difference = std::mismatch(message.begin() + 3, message.end(), waitFor.begin());
    if (difference.first == message.end())
        return {true, std::nullopt};
    // The relay board's pointer read: WaitFor is From, 80 FC 01 and a
    // placeholder 00 for the value, so a difference at the value is the value.
    static const Bytes pointerRead{ReadAnswer, 0xFC, 0x01, 0x00};
    // Message index 9 is waitFor index 6: three From bytes and 80 FC 01 come before the
    // placeholder.
    if (relayCapture && difference.first - message.begin() == 9 &&
        std::equal(pointerRead.begin(), pointerRead.end(), waitFor.begin() + 3))
        return {true, message[9]};
    return {};
}

QString hex(const Bytes& bytes) {
    return hexBytes(bytes.begin(), bytes.end());
}

namespace {
// Hex bytes with a blank after each byte whose index is in `blanksAfter`.
QString spacedHex(const Bytes& bytes, size_t from, std::initializer_list<size_t> blanksAfter) {
    QString text;
    for (size_t i = from; i < bytes.size(); ++i) {
        text += hex({bytes[i]});
        if (std::find(blanksAfter.begin(), blanksAfter.end(), i) != blanksAfter.end())
            text += QLatin1Char(' ');
    }
    return text;
}

// An index no byte has, so a field absent from this form adds no blank.
constexpr size_t None = size_t(-1);
} // namespace

QString requestLogLine(const Bytes& command) {
    if (command.empty())
        return QStringLiteral("> ");
    const quint8 code = command[0];
    // Byte 5 of a bus command is its device command; 0xFF for shorter commands matches neither 01
    // nor 03.
    const quint8 deviceCommand = command.size() > 5 ? command[5] : 0xFF;
    const bool bus = code == Bus;
    // Bus command 0A 11 22 33 02 01 05 logs as "> 0A 112233 02 0105".
    return QStringLiteral("> ") +
           spacedHex(command, 0,
                     {0, bus ? 3 : None, bus ? 4 : None, code == WriteOwn ? 4 : None,
                      code == SetAddress ? 6 : None, bus && deviceCommand == 0x01 ? 7 : None,
                      bus && deviceCommand == 0x03 ? 8 : None});
}

QString replyLogLine(const Reply& reply) {
    switch (reply.kind) {
    case ReplyKind::Status:
        return QStringLiteral("< ") + hex(reply.data);
    case ReplyKind::Framed:
        return QStringLiteral("< ") +
               spacedHex(reply.data, 0, {0, !reply.data.empty() && reply.data[0] == ReadAnswer ? 4 : None});
    case ReplyKind::None:
        break;
    }
    return {};
}

QString listenerLogLine(const Bytes& message) {
    // Starts at index 3, leaving out To; the blank after index 5 closes From.
    return QStringLiteral("< ") +
           spacedHex(message, 3, {5, message.size() > 6 && message[6] == ReadAnswer ? 8 : None});
}

} // namespace LinkFrames
