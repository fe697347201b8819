#pragma once

// One row of the bus monitor: a received message with the names it had when
// it arrived. The hex texts (data, full line) are made from the message bytes
// when shown, so a row holds little more than the message; names repeat from
// row to row and share their text.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

class CommandNames;

struct MonitorRow {
    QByteArray message; // To, From, command, data
    QString from;
    QString to;
    QString name;
    QString time;

    quint8 code() const { return quint8(message.at(6)); }
};

// Makes the rows of one batch of messages. A batch is handled at once on the
// thread that owns the project, so its names cannot change while it is made;
// each address and command is named once per batch.
class MonitorRowMaker {
public:
    // `time`: the arrival time as the rows show it.
    MonitorRowMaker(const CommandNames& names, QString time)
        : Names(names)
        , Time(std::move(time)) {}

    // The row of a message of at least 7 bytes.
    MonitorRow make(const QByteArray& message);

private:
    QString addressText(quint32 address);
    QString commandText(quint32 address, quint8 code, bool whole);

    const CommandNames& Names;
    const QString Time;
    QHash<quint32, QString> Addresses;
    QHash<quint64, QString> Commands;
};

// The rows of a batch of messages of at least 7 bytes each.
std::vector<MonitorRow> makeMonitorRows(const CommandNames& names, const std::vector<QByteArray>& batch,
                                        const QString& time);

// The arrival time in the system's long time format, without the time zone.
QString monitorTimeText();
