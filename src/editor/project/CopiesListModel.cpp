/*
 * Serves the copies list straight from the project: rowCount and data read Proj.copies() on each
 * call and hold no rows, so callers must call refresh or nameChanged after the copies change for
 * views to update.
 */
#include "editor/project/CopiesListModel.h"

#include "common/ShownText.h"
#include "editor/project/Project.h"

CopiesListModel::CopiesListModel(const Project& project, QObject* parent)
    : QAbstractListModel(parent)
    , Proj(project) {}

int CopiesListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Proj.copies().count();
}

QVariant CopiesListModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // A row past the current count gives an empty value instead of reading beyond the copies.
    if (role != Qt::DisplayRole || !index.isValid() || row >= Proj.copies().count())
        return {};
    const QString name = shownText(Proj.copies().copies()[std::size_t(row)].Name);
    return row == Proj.copies().activeCopy() ? name + ActiveMark : name;
}

void CopiesListModel::refresh() {
    beginResetModel();
    endResetModel();
}

void CopiesListModel::nameChanged(int row) {
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::DisplayRole});
}
