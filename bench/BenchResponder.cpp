/*
 * Drives a helper process over lines of text. The constructor starts it with the access key in hex
 * and the hex-encoded handshake values, then waits for "ready"; reset sends "reset" and expects
 * "ok"; memories sends "dump" and reads one hex line per device until "end".
 */
#include "BenchResponder.h"

#include "link/frames/LinkHandshake.h"

#include <algorithm>

namespace {

QString hexOf(const auto& bytes) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toHex());
}

} // namespace

BenchResponder::BenchResponder(const QString& address)
    : Process(helperProgram("ovira-bench-peer"),
              {QStringLiteral("respond"), address, QString::number(AccessKey, 16),
               hexOf(LinkHandshake::IdentifyArgument), hexOf(LinkHandshake::IdentifyAnswer)}) {
    Ready = Process.expect("ready").has_value();
}

bool BenchResponder::reset() {
    Process.writeLine("reset");
    return Process.expect("ok").has_value();
}

std::optional<std::vector<Bytes>> BenchResponder::memories() {
    Process.writeLine("dump");
    std::vector<Bytes> out;
    while (const auto line = Process.readLine()) {
        if (*line == "end")
            return out;
        const QByteArray bytes = QByteArray::fromHex(*line);
        out.emplace_back(bytes.begin(), bytes.end());
    }
    // The stream ended before "end", so the partial list is dropped.
    return std::nullopt;
}

bool BenchResponder::holds(int devices, const std::function<Bytes(int)>& imageOf) {
    const auto found = memories();
    if (!found || int(found->size()) != devices)
        return false;
    for (int d = 0; d < devices; ++d) {
        const Bytes image = imageOf(d);
        const Bytes& memory = (*found)[size_t(d)];
        // Each image need only be a prefix of its memory: a 10-byte image matches a 12-byte memory
        // whose first 10 bytes agree.
        if (memory.size() < image.size() || !std::equal(image.begin(), image.end(), memory.begin()))
            return false;
    }
    return true;
}
