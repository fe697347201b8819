#include "panelui/export/UidLists.h"

#include "panelui/script/RawScript.h"

#include <algorithm>

UidLines& UidLines::operator+=(QStringView text) {
    // The encoder writes into room for its worst case; what it did not use
    // is cut off again.
    const qsizetype size = Bytes.size();
    Bytes.resize(size + Utf8.requiredSpace(text.size()));
    char* const start = Bytes.data();
    Bytes.truncate(Utf8.appendToBuffer(start + size, text) - start);
    return *this;
}

void UidLines::endLine() {
    *this += RawScript::LineBreak;
    if (Sink && Bytes.size() >= BlockBytes)
        flush();
}

void UidLines::appendBytes(QByteArrayView lines) {
    if (!Sink) {
        Bytes += lines;
        return;
    }
    // On to the device as they are, after what came before them.
    flush();
    if (Written && !lines.isEmpty())
        Written = Sink->write(lines.data(), lines.size()) == lines.size();
}

void UidLines::flush() {
    if (Written && !Bytes.isEmpty())
        Written = Sink->write(Bytes) == Bytes.size();
    Bytes.resize(0); // its room serves the next block
}

bool UidLines::finish() {
    if (Sink)
        flush();
    return Written;
}

void appendListenRule(UidLines& out, QStringView rule, QStringView text, QStringView prefix) {
    // Past the "-", the four-letter action word and its blank.
    const qsizetype at = std::min(rule.indexOf(QLatin1Char('-')) + 6, rule.size());
    out += prefix;
    out += rule.left(at);
    out += text;
    out += rule.mid(at);
    out.endLine();
}
