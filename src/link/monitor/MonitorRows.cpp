/*
 * Turns received bus messages into monitor rows. makeMonitorRows drops messages shorter than
 * BusMessageText::MinLength and passes the rest to one MonitorRowMaker. The maker reads the target
 * address from bytes 0 to 2 and the sender from bytes 3 to 5, and names both, and the command,
 * through CommandNames. Its two hashes keep every text it has made, so a batch asks CommandNames
 * once per address and once per address, code and form. Every row of the batch gets the same time
 * text.
 */
#include "link/monitor/MonitorRows.h"

#include "editor/common/LongTimeText.h"
#include "editor/names/CommandNames.h"
#include "link/monitor/BusMessageText.h"

#include <QLocale>
#include <QTime>

namespace {

// The three bytes from offset, first byte highest: 01 02 03 gives 0x010203. offset + 2 must lie
// inside the message; make reads offsets 0 and 3, which a message of at least 7 bytes covers.
quint32 addressAt(const QByteArray& message, int offset) {
    return quint32(quint8(message[offset])) << 16 | quint32(quint8(message[offset + 1])) << 8 |
           quint8(message[offset + 2]);
}

quint8 byteOf(quint32 address, int shift) {
    return quint8(address >> shift);
}

} // namespace

QString MonitorRowMaker::addressText(quint32 address) {
    const auto it = Addresses.constFind(address);
    if (it != Addresses.constEnd())
        return *it;
    // insert returns an iterator to the stored text, so the new name is cached and returned in one
    // step.
    return *Addresses.insert(
        address, Names.AddressToText(byteOf(address, 16), byteOf(address, 8), byteOf(address, 0)));
}

QString MonitorRowMaker::commandText(quint32 address, quint8 code, bool whole) {
    // The address sits above bit 9, the code in bits 1 to 8 and the form in bit 0, so no two
    // triples share a key: address 0x010203, code 0x10, whole gives 0x2040600 | 0x20 | 1 =
    // 0x2040621.
    const quint64 key = quint64(address) << 9 | quint64(code) << 1 | (whole ? 1 : 0);
    const auto it = Commands.constFind(key);
    if (it != Commands.constEnd())
        return *it;
    const quint8 g = byteOf(address, 16);
    const quint8 s = byteOf(address, 8);
    const quint8 d = byteOf(address, 0);
    return *Commands.insert(key, whole ? Names.CommandToText(g, s, d, code, true)
                                       : Names.CommandOwnText(g, s, d, code));
}

MonitorRow MonitorRowMaker::make(const QByteArray& message) {
    MonitorRow row;
    row.message = message;
    const quint32 to = addressAt(message, 0);
    const quint32 from = addressAt(message, 3);
    row.from = addressText(from);
    row.to = addressText(to);
    // A response is named after the command it answers, at the device that
    // answers; a command at its target. Both without the device's name,
    // which its own column shows; a broadcast by its whole name.
    switch (BusMessageText::kindOf(row.code())) {
    case BusMessageText::Kind::Response:
        // The response is looked up at the sender, `from`; the other two kinds use the target,
        // `to`.
        row.name = commandText(from, row.code(), false);
        break;
    case BusMessageText::Kind::Broadcast:
        row.name = commandText(to, row.code(), true);
        break;
    case BusMessageText::Kind::Command:
        row.name = commandText(to, row.code(), false);
        break;
    }
    // Every row a maker makes shares its one time text.
    row.time = Time;
    return row;
}

std::vector<MonitorRow> makeMonitorRows(const CommandNames& names, const std::vector<QByteArray>& batch,
                                        const QString& time) {
    MonitorRowMaker maker(names, time);
    std::vector<MonitorRow> rows;
    rows.reserve(batch.size());
    for (const QByteArray& message : batch) {
        // A shorter message gets no row, so make and MonitorRow::code() never read past its end.
        if (message.size() >= BusMessageText::MinLength)
            rows.push_back(maker.make(message));
    }
    return rows;
}

QString monitorTimeText() {
    return LongTimeText::text(QLocale::system(), QTime::currentTime());
}
