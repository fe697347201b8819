#include "editor/library/LibraryListModel.h"

#include "editor/project/Project.h"

LibraryListModel::LibraryListModel(Project& project, QObject* parent)
    : QAbstractListModel(parent)
    , project_(project) {
    // The library is short and changes by a user's click: a reset is cheap.
    connect(&project_.library(), &DeviceLibrary::aboutToChange, this, [this] { beginResetModel(); });
    connect(&project_.library(), &DeviceLibrary::changed, this, [this] { endResetModel(); });
}

int LibraryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : project_.library().count();
}

QVariant LibraryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= project_.library().count())
        return {};
    const LibraryEntry& entry = project_.library().entry(index.row());
    if (role == Qt::DisplayRole)
        return entry.Caption;
    if (role == Qt::DecorationRole && entry.Image >= 0)
        return project_.images().image(entry.Image);
    return {};
}
