/*
 * Table model of one watch. fill looks the watch up in the device's definition, rebuilds the
 * columns from its parameter text and turns each valid entry line under the watch's header into a
 * row through the namers. The namers must be set before fill, because rows are named only while
 * filling. clear drops back to the three fixed columns and no rows.
 */
#include "editor/watches/WatchListModel.h"

#include "editor/definitions/FindDefEntry.h"
#include "editor/project/Project.h"
#include "editor/watches/WatchLines.h"

namespace {

const QString Watches = QStringLiteral("Watches");
const QString Prefix = QStringLiteral("Wtch");
const QString NameKey = QStringLiteral("Name");

} // namespace

WatchListModel::WatchListModel(const Project& project, QObject* parent)
    : QAbstractTableModel(parent)
    , Proj(project) {}

void WatchListModel::setNamers(CommandNamer commandText, AddressNamer addressText) {
    CommandText = std::move(commandText);
    AddressText = std::move(addressText);
}

bool WatchListModel::fill(int device, const QString& watchName) {
    if (!Proj.isDeviceIndex(device))
        return false;
    const TDeviceItem& item = Proj.device(device);
    QStringList keys = {QStringLiteral("Desc"), QStringLiteral("Prms")};
    // An empty lookup result returns before beginResetModel, so views and the old contents stay
    // untouched.
    if (FindDefEntry(Proj.store(), item.DeviceType, Watches, Prefix, NameKey, watchName, &keys).isEmpty())
        return false;

    beginResetModel();
    // The Desc and Prms values are read back from `keys` in the order they were asked for.
    Description = keys[0];
    Columns = WatchColumns::forParameters(keys[1]);
    Rows.clear();
    // With no header (-1), entryLines yields nothing, so the list has columns but no rows.
    ItemSt = WatchLines::headerIndex(item.WatchesL, watchName);
    for (const QString& line : WatchLines::entryLines(item.WatchesL, ItemSt))
        AddWatchItem(line);
    endResetModel();
    return true;
}

void WatchListModel::clear() {
    beginResetModel();
    Description.clear();
    // An empty parameter text yields only Watch For, From and To.
    Columns = WatchColumns::forParameters(QString());
    Rows.clear();
    ItemSt = -1;
    endResetModel();
}

void WatchListModel::AddWatchItem(const QString& line) {
    if (const auto entry = WatchLines::parseEntry(line))
        Rows.push_back(watchRow(*entry, CommandText, AddressText));
}

int WatchListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(Rows.size());
}

int WatchListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(Columns.size());
}

QVariant WatchListModel::data(const QModelIndex& index, int role) const {
    // Rows past the end are refused before Rows is indexed.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const WatchRow& row = Rows[std::size_t(index.row())];
    switch (index.column()) {
    case WatchColumns::WatchFor:
        return row.caption;
    case WatchColumns::From:
        return row.from;
    case WatchColumns::To:
        return row.to;
    default:
        // Parameter values live in the row editors only.
        return QString();
    }
}

QVariant WatchListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const WatchColumn& column = Columns[std::size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
        return column.caption;
    case TagRole:
        return column.tag;
    default:
        return {};
    }
}
