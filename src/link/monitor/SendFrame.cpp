/*
 * readData turns the typed text into at most MaxData bytes. build writes the frame header, copies
 * those bytes after it, and then sets the frame's length from the entry's data limits. The length
 * byte is written last, from the final size.
 */
#include "link/monitor/SendFrame.h"

#include "editor/definitions/IniInteger.h"
#include "link/frames/LinkFrames.h"
#include "link/monitor/SendCommandList.h"

#include <algorithm>

namespace SendFrame {

namespace {
// Byte 0 holds the link command, bytes 1 to 3 the address, byte 4 the count, byte 5 the code, and
// the data begins here.
constexpr int DataStart = 6;
} // namespace

Bytes readData(const QString& text) {
    Bytes bytes;
    int high = -1;
    for (const QChar c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
            continue;
        }
        bytes.push_back(quint8(high << 4 | digit));
        high = -1;
        // The loop stops as soon as the bytes fill a frame, so the rest of the text is never read.
        if (int(bytes.size()) == MaxData)
            break;
    }
    return bytes;
}

Bytes build(const SendEntry& entry, const Bytes& data) {
    Bytes frame(MaxLength, 0);
    frame[0] = LinkFrames::Bus;
    std::copy(entry.address.begin(), entry.address.end(), frame.begin() + 1);
    frame[5] = entry.code;
    const int typed = std::min(int(data.size()), MaxData);
    std::copy_n(data.begin(), typed, frame.begin() + DataStart);

    // Raised to the minimum first, then lowered to the maximum, so that a
    // definition whose maximum is below its minimum sends the maximum.
    int length = DataStart + typed;
    // Example: minimum 2, maximum 4 and 1 typed byte give length 7, which is raised to 8 and stays
    // below 10. The zeros from the frame's construction fill the padded byte.
    length = std::max(length, entry.minimum + DataStart);
    length = std::min(length, entry.maximum + DataStart);
    length = std::min(length, MaxLength);
    frame.resize(size_t(length));
    // length - 5 counts the code and the data: 3 for the length of 8 in that example.
    frame[4] = quint8(length - 5);
    return frame;
}

} // namespace SendFrame
