/*
 * Holds the monitor grid's rows, at most RowCap of them, dropping the oldest as new batches
 * arrive, and derives each cell's text from the stored row. The Type and Data columns and the full
 * line come from the message bytes through BusMessageText. The grid gets its text through data(),
 * while the export reads cell() and fullLine() directly.
 */
#include "link/monitor/MonitorModel.h"

#include "common/ShownText.h"
#include "link/monitor/BusMessageText.h"

#include <algorithm>
#include <iterator>

MonitorModel::MonitorModel(int rowCap, QObject* parent)
    : QAbstractTableModel(parent)
    , RowCap(std::max(1, rowCap)) {}

void MonitorModel::append(std::vector<MonitorRow> rows) {
    if (rows.empty())
        return;
    // Of a batch larger than the cap only its newest rows can stay.
    auto first = rows.begin();
    if (rows.size() > size_t(RowCap))
        first = rows.end() - RowCap;
    const int incoming = int(rows.end() - first);
    // Old rows are removed before the new ones are inserted, each inside its own begin/end pair,
    // so attached views see valid row numbers throughout. With a cap of 100, 90 rows held and a
    // batch of 30, excess is 20: rows 0 to 19 go and the batch lands at rows 70 to 99. A batch of
    // 150 keeps its last 100, and excess then equals every row held.
    const int excess = int(Rows.size()) + incoming - RowCap;
    if (excess > 0) {
        beginRemoveRows({}, 0, excess - 1);
        Rows.erase(Rows.begin(), Rows.begin() + excess);
        endRemoveRows();
    }
    const int at = int(Rows.size());
    beginInsertRows({}, at, at + incoming - 1);
    std::move(first, rows.end(), std::back_inserter(Rows));
    endInsertRows();
}

void MonitorModel::clear() {
    beginResetModel();
    Rows.clear();
    endResetModel();
}

QString MonitorModel::headerText(int column) {
    switch (column) {
    case From:
        return QStringLiteral("From");
    case To:
        return QStringLiteral("To");
    case Type:
        return QStringLiteral("Type");
    case Name:
        return QStringLiteral("Name");
    case Data:
        return QStringLiteral("Data");
    case Time:
        return QStringLiteral("Time");
    default:
        return {};
    }
}

QString MonitorModel::cell(int row, int column) const {
    // The row is not checked here: callers must pass one below rowCount().
    const MonitorRow& r = Rows[size_t(row)];
    switch (column) {
    case From:
        return r.from;
    case To:
        return r.to;
    case Type:
        return BusMessageText::kindText(BusMessageText::kindOf(r.code()));
    case Name:
        return r.name;
    case Data:
        return BusMessageText::dataText(r.message);
    case Time:
        return r.time;
    default:
        return {};
    }
}

QString MonitorModel::fullLine(int row) const {
    return BusMessageText::fullLine(Rows[size_t(row)].message);
}

int MonitorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(Rows.size());
}

int MonitorModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MonitorModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    // The export writes the whole names; the grid shows their beginnings.
    return shownText(cell(index.row(), index.column()));
}

QVariant MonitorModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return headerText(section);
    // Rows are numbered from 1 in the vertical header.
    return section + 1;
}
