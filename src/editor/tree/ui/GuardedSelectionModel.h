#pragma once

#include <QItemSelectionModel>

#include <functional>

// A selection model that asks before it moves: while the guard says no (a
// property edit holds uncommitted text), clicks and keys leave the
// selection where it is.
class GuardedSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    using QItemSelectionModel::QItemSelectionModel;

    void setGuard(std::function<bool()> allowChange) { AllowChange = std::move(allowChange); }

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

private:
    bool allowed(const QModelIndex& index) const;

    std::function<bool()> AllowChange;
};
