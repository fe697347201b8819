#pragma once

#include "editor/names/CommandNamer.h"
#include "editor/watches/WatchColumns.h"
#include "editor/watches/WatchRow.h"

#include <QAbstractTableModel>

#include <vector>

class Project;

// The watch list of the selected watch: its columns (the three fixed ones
// and one per parameter of the definition's Prms) and one row per entry
// line that follows the watch's header in the device's watch lines. Filled
// anew on every selection of a watch; it only reads the project.
class WatchListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A column's tag, from headerData.
    static constexpr int TagRole = Qt::UserRole;

    explicit WatchListModel(const Project& project, QObject* parent = nullptr);

    // The display names that the rows are made of.
    void setNamers(CommandNamer commandText, AddressNamer addressText);

    // Fills the list for the watch node `watchName` of `device`. False, with
    // the list as it was, when the device's definition has no watch of that
    // name: the panel is then not shown.
    bool fill(int device, const QString& watchName);
    // Empties the list (a new project, a device that is gone).
    void clear();

    // The watch's description for the description memo.
    const QString& description() const { return Description; }
    // Index of the shown watch's header in the device's watch lines, -1 when
    // it has none (a device read from a project file).
    int WatchItemSt() const { return ItemSt; }
    const std::vector<WatchColumn>& columns() const { return Columns; }
    const std::vector<WatchRow>& rows() const { return Rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // `TMainFrm.AddWatchItem`: one row for an entry line; a line that is no
    // entry adds nothing.
    void AddWatchItem(const QString& line);

    const Project& Proj;
    CommandNamer CommandText;
    AddressNamer AddressText;
    QString Description;
    int ItemSt = -1;
    std::vector<WatchColumn> Columns = WatchColumns::forParameters(QString());
    std::vector<WatchRow> Rows;
};
