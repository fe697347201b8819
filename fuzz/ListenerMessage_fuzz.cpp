// Listener messages come from the connection device, or from whatever can
// reach the listener: whatever the bytes, a message is logged and compared
// with an awaited one without a crash, and it matches only when it is that
// message (or, for the relay tool's read-back, that message with any value).
// The first byte chooses how the rest splits into the awaited message and
// the message that arrived, and whether the relay tool's capture is on.
#include "link/frames/LinkFrames.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace LinkFrames;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const bool relayCapture = data[0] & 0x80;
    const size_t split = std::min<size_t>(data[0] & 0x7F, size - 1);
    const Bytes waitFor(data + 1, data + 1 + split);
    const Bytes message(data + 1 + split, data + size);

    listenerLogLine(message);
    const ListenerMatch match = matchListenerMessage(message, waitFor, relayCapture);
    if (match.matched) {
        // The message without its To bytes is the awaited one; in the relay
        // tool's read-back it is so up to the value, which is captured.
        if (waitFor.empty() || message.size() != waitFor.size() + 3 || message.size() < 7)
            std::abort();
        const size_t compared = match.captured ? 9 - 3 : waitFor.size();
        if (match.captured && (!relayCapture || message.size() < 10 || *match.captured != message[9]))
            std::abort();
        for (size_t i = 0; i < compared; ++i) {
            if (message[i + 3] != waitFor[i])
                std::abort();
        }
    } else if (match.captured) {
        std::abort();
    }
    return 0;
}
