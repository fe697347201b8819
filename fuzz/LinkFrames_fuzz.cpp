// Replies come from the connection device, or whatever answers at its
// address: whatever the bytes, a reply is classified, logged and read for a
// listener grant without a crash, and a framed reply's data are exactly what
// follows its tag. The same bytes as command bytes build a request frame and
// its log line, and as a typed access key are read or refused.
#include "link/frames/LinkFrames.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace LinkFrames;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes bytes(data, data + size);

    const Reply reply = classifyReply(bytes);
    switch (reply.kind) {
    case ReplyKind::None:
        if (!replyLogLine(reply).isEmpty())
            std::abort();
        break;
    case ReplyKind::Status:
        if (bytes.size() != 1 || reply.data != bytes)
            std::abort();
        statusMessage(classifyStatus(reply.data[0]));
        break;
    case ReplyKind::Framed:
        if (bytes.size() < 3 || bytes.size() > size_t(LinkMaxBytes) || bytes[0] != FrameTag0 ||
            bytes[1] != FrameTag1 || !std::equal(reply.data.begin(), reply.data.end(), bytes.begin() + 2) ||
            reply.data.size() + 2 != bytes.size())
            std::abort();
        break;
    }
    replyLogLine(reply);
    if (const auto grant = listenerGrant(reply.data);
        grant && (reply.data.size() < 2 || reply.data[0] != Grant))
        std::abort();
    isAliveAnswer(reply.data);

    const Bytes frame = buildRequest(0x1234ABCD, bytes);
    if (bytes.empty() || bytes.size() > size_t(LinkMaxBytes)) {
        if (!frame.empty())
            std::abort();
    } else if (frame.size() != bytes.size() + 6 ||
               !std::equal(bytes.begin(), bytes.end(), frame.begin() + 6)) {
        std::abort();
    }
    requestLogLine(bytes);
    if (bytes.size() >= 4) {
        const Bytes arguments(bytes.begin() + 4, bytes.end());
        const Bytes bus = busCommand({bytes[0], bytes[1], bytes[2]}, bytes[3], arguments);
        if (!bus.empty() && (bus.size() > size_t(LinkMaxBytes) || bus[4] != bus.size() - 5))
            std::abort();
    }

    const QString typed = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    if (readAccessKey(typed) != 0 && typed.trimmed().size() > 8)
        std::abort(); // a key is one to eight digits, blanks aside; anything else is 0
    return 0;
}
