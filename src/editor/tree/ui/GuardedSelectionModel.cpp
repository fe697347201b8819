/*
 * Passes each selection change on to the base model only when allowed() agrees: no guard is set,
 * the change targets the current index, or the guard returns true.
 */
#include "editor/tree/ui/GuardedSelectionModel.h"

bool GuardedSelectionModel::allowed(const QModelIndex& index) const {
    return !AllowChange || index == currentIndex() || AllowChange();
}

void GuardedSelectionModel::setCurrentIndex(const QModelIndex& index,
                                            QItemSelectionModel::SelectionFlags command) {
    if (allowed(index))
        QItemSelectionModel::setCurrentIndex(index, command);
}

void GuardedSelectionModel::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
    if (allowed(index))
        QItemSelectionModel::select(index, command);
}

void GuardedSelectionModel::select(const QItemSelection& selection,
                                   QItemSelectionModel::SelectionFlags command) {
    const QModelIndexList indexes = selection.indexes();
    // A selection is judged by its first index; an empty one uses the invalid index, which passes
    // only when nothing is current or the guard agrees.
    if (allowed(indexes.isEmpty() ? QModelIndex() : indexes.first()))
        QItemSelectionModel::select(selection, command);
}
