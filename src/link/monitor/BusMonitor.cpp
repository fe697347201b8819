/*
 * Ties the monitor's link to its grid and to the window. The connect button goes through
 * ConnectBtnClick to the link, whose queued results come back through connectEnded and the
 * disconnected handler, each announcing stateChanged so that the window rereads its caption and
 * button text. A successful connect starts the timer that runs the link's alive check, and any
 * disconnect stops it. Message batches from the link are named by the row maker and appended to
 * the model.
 */
#include "link/monitor/BusMonitor.h"

BusMonitor::BusMonitor(ListenerHub* hub, RowMaker rowMaker, int rowCap, QObject* parent)
    : QObject(parent)
    , Model(rowCap)
    , Link(hub)
    , MakeRows(std::move(rowMaker)) {
    // Messages that wait beyond what the grid keeps would be dropped by it anyway.
    Link.setPendingCap(Model.rowCap());
    CheckConTim.setInterval(AliveCheckInterval);
    connect(&CheckConTim, &QTimer::timeout, &Link, &MonitorLink::checkAlive);
    connect(&Link, &MonitorLink::connectFinished, this, &BusMonitor::connectEnded);
    // Covers a disconnect after a failed alive check as well as one asked for here.
    connect(&Link, &MonitorLink::disconnected, this, [this] {
        CheckConTim.stop();
        emit stateChanged();
    });
    connect(&Link, &MonitorLink::messagesArrived, this, &BusMonitor::append);
    connect(&Link, &MonitorLink::addressWorked, this, &BusMonitor::addressWorked);
}

void BusMonitor::ConnectBtnClick(const QString& host, const QString& keyText, const LinkTimings& timings) {
    if (isConnected())
        DisconnectMonitor();
    else
        ConnectMonitor(host, keyText, timings);
}

void BusMonitor::ConnectMonitor(const QString& host, const QString& keyText, const LinkTimings& timings) {
    if (!Link.connectMonitor(host, keyText, timings))
        return; // connected or connecting already
    emit hint(ConnectingHint);
    emit stateChanged();
}

void BusMonitor::DisconnectMonitor() {
    CheckConTim.stop();
    Link.disconnectMonitor();
    emit stateChanged();
}

void BusMonitor::connectEnded(bool connected) {
    if (connected)
        CheckConTim.start();
    emit hint(connected ? ConnectedHint : FailedHint);
    emit stateChanged();
}

void BusMonitor::append(const std::vector<QByteArray>& batch) {
    std::vector<MonitorRow> rows = MakeRows(batch);
    if (rows.empty())
        return;
    Model.append(std::move(rows));
    emit rowsAppended();
}
