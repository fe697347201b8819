/*
 * Shows the project's device library as a flat Qt list model: one row per library entry, with its
 * caption as text and its image from the project's image store as icon. The library's
 * aboutToChange and changed signals bracket a full model reset.
 */
#include "editor/library/LibraryListModel.h"

#include "editor/project/Project.h"

LibraryListModel::LibraryListModel(Project& project, QObject* parent)
    : QAbstractListModel(parent)
    , Proj(project) {
    // The library is short and changes by a user's click: a reset is cheap.
    connect(&Proj.library(), &DeviceLibrary::aboutToChange, this, [this] { beginResetModel(); });
    connect(&Proj.library(), &DeviceLibrary::changed, this, [this] { endResetModel(); });
}

int LibraryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Proj.library().count();
}

QVariant LibraryListModel::data(const QModelIndex& index, int role) const {
    // A negative Image index means the entry has no icon, so no decoration is returned.
    if (!index.isValid() || index.row() >= Proj.library().count())
        return {};
    const LibraryEntry& entry = Proj.library().entry(index.row());
    if (role == Qt::DisplayRole)
        return entry.Caption;
    if (role == Qt::DecorationRole && entry.Image >= 0)
        return Proj.images().image(entry.Image);
    return {};
}
