#pragma once

// The bus monitor without its window: the link with its alive check, the
// grid's rows, and the texts the window shows for each state. Everything
// here lives on the GUI thread; see MonitorLink for the threads below it.
#include "link/monitor/MonitorLink.h"
#include "link/monitor/MonitorModel.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class ListenerHub;

class BusMonitor : public QObject {
    Q_OBJECT
public:
    // Names a batch of messages: the window names them from the project as
    // it is when the batch arrives.
    using RowMaker = std::function<std::vector<MonitorRow>(const std::vector<QByteArray>& batch)>;

    static constexpr int AliveCheckInterval = 10'000; // ms

    static inline const QString Caption = QStringLiteral("tvn Monitor");
    static inline const QString ConnectedCaption = QStringLiteral("tvn Monitor [CONNECTED]");
    static inline const QString ConnectText = QStringLiteral("Connect");
    static inline const QString DisconnectText = QStringLiteral("Disconnect");
    static inline const QString ConnectingHint = QStringLiteral("Connecting...");
    static inline const QString ConnectedHint = QStringLiteral("Successfuly connected.");
    static inline const QString FailedHint = QStringLiteral("Connection failed.");

    BusMonitor(ListenerHub* hub, RowMaker rowMaker, int rowCap = MonitorModel::DefaultRowCap,
               QObject* parent = nullptr);

    MonitorLink& link() { return Link; }
    MonitorModel& model() { return Model; }
    const MonitorModel& model() const { return Model; }
    void setAliveCheckInterval(int milliseconds) { CheckConTim.setInterval(milliseconds); }
    bool aliveCheckRunning() const { return CheckConTim.isActive(); }

    bool isConnected() const { return Link.isConnected(); }
    QString caption() const { return isConnected() ? ConnectedCaption : Caption; }
    QString buttonText() const { return isConnected() ? DisconnectText : ConnectText; }

    // The access key typed in the monitor window while that window is shown
    // (none when it is not): a send dialog opened meanwhile starts from it.
    // Held in memory only.
    const std::optional<QString>& monitorKey() const { return MonitorKey; }
    void setMonitorKey(std::optional<QString> key) { MonitorKey = std::move(key); }

    // Connect or disconnect, as the connect button does.
    void ConnectBtnClick(const QString& host, const QString& keyText, const LinkTimings& timings);
    void ConnectMonitor(const QString& host, const QString& keyText, const LinkTimings& timings);
    void DisconnectMonitor();

signals:
    // A text for the main window's status line.
    void hint(const QString& text);
    // Connected, disconnected, or a connect has begun or ended.
    void stateChanged();
    void addressWorked(const QString& host);
    // Rows were appended; the newest is the last row.
    void rowsAppended();

private:
    void connectEnded(bool connected);
    void append(const std::vector<QByteArray>& batch);

    MonitorModel Model;
    MonitorLink Link;
    RowMaker MakeRows;
    QTimer CheckConTim;
    std::optional<QString> MonitorKey;
};
