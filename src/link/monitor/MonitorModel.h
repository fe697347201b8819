#pragma once

// The bus monitor's grid: one row per received message, in arrival order,
// under the column headers From, To, Type, Name, Data and Time. Each row
// also gives the message's full hex line. Rows arrive in batches and are
// appended in one insertion per batch; at most rowCap() rows are kept, the
// oldest going first, so a busy bus cannot use up the memory. A row's grid
// line and its full line always belong to the same message.
#include "link/monitor/MonitorRows.h"

#include <QAbstractTableModel>

#include <deque>
#include <vector>

class MonitorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { From, To, Type, Name, Data, Time, ColumnCount };
    // What the grid keeps of a busy bus: about an hour of a lively
    // installation, some tens of megabytes.
    static constexpr int DefaultRowCap = 100'000;

    explicit MonitorModel(int rowCap = DefaultRowCap, QObject* parent = nullptr);

    int rowCap() const { return RowCap; }
    void append(std::vector<MonitorRow> rows);
    // Empties the grid; the header stays.
    void clear();

    const MonitorRow& row(int index) const { return Rows[size_t(index)]; }
    QString cell(int row, int column) const;
    QString fullLine(int row) const;
    static QString headerText(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const int RowCap;
    std::deque<MonitorRow> Rows;
};
